#pragma once
// The interface look, the VGA test, glyph replacement and video modes.
#include <optional>
#include <string_view>

namespace dorvan {

// 0 3D VGA, 1 3D other screens, 2 2D VGA, 3 2D other screens.
int SETLOOK(std::optional<int> nLook = std::nullopt);
bool GFISVGA();
void SCRREDEFIN();
void REDEFCAR(int nChar, std::string_view cBitmap);
int GFGETVIDEO();
void GFSETVIDEO(int nMode);
// Back to look 0 at program start (tests).
void resetLook();

}  // namespace dorvan
