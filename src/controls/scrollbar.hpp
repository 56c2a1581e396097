#pragma once
// The help window's vertical scroll bar: column 72, rows 7 to 17.
namespace dorvan {

// Redraws the whole bar with its marker for nCurrent of nTotal.
void SCRBARRA(double nTotal, double nCurrent);

}  // namespace dorvan
