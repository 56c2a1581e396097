#pragma once
// The calculator's face and the flash of one of its keys.
#include <string_view>

namespace dorvan {

// Draws the calculator window at the offsets (rows nRowOff..nRowOff+18,
// columns 49+nColOff..79+nColOff); leaves "W+/N" as the current colour.
void CREAVENTAN(int nRowOff, int nColOff);
// Shows cKeyText pressed at (nRow, 49+nColOff) for a tenth of a second (a
// key typed meanwhile is used up); leaves "W+/N" as the current colour.
void PULSADA(int nRow, int nColOff, std::string_view cKeyText);

}  // namespace dorvan
