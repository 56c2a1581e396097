#pragma once
// The fixed reference screens of the tables menu: PICTURE codes, the ASCII
// table and the colour table.
#include <optional>
#include <string>

#include "runtime/console/console.hpp"

namespace dorvan {

// The PICTURE template codes of SAY and GET, on three pages; aColors
// colours the buttons.
void SAYGET(const Palette& aColors);
// The 255 characters of the font with their codes, in the standard glyphs
// of video mode nVideoMode; the program's glyphs are loaded again after.
void ASCII(int nVideoMode);
// The 256 colour combinations with a movable cursor; returns the colour
// chosen ("W+/W*"), or nothing when the window would not fit on the screen.
std::optional<std::string> SETUPCOLOR(int nTop, int nLeft);

}  // namespace dorvan
