#pragma once
// The clock screen: the time of day in big block digits until a key.

namespace dorvan {

// The window spans rows nTop..nTop+6 and columns nLeft..nLeft+51.
void RELOJ(int nTop = 9, int nLeft = 15);

}  // namespace dorvan
