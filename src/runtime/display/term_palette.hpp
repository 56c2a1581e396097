#pragma once
// The terminal's own 16-colour palette: a terminal of 8 or 16 colours shows
// them in its own shades (xterm's white is nearly its grey), so the program
// sets them to the VGA colours while it runs and puts the terminal's back.
#include <string>
#include <string_view>

#include "runtime/display/term_colors.hpp"

namespace dorvan {

// Whether to set the palette: only in the 8 and 16 colour modes (the others
// draw the exact colours themselves), never on the Linux console (its
// palette already is the VGA one), and not when `setting` (DORVAN_PALETTE)
// is "0".
bool setsVgaPalette(std::string_view term, ColorMode mode, std::string_view setting);
// OSC 4 for the 16 ANSI entries, each given the VGA colour SGR shows there.
std::string vgaPaletteSequence(const std::array<Rgb, 16>& palette = kVgaRgb);
// OSC 104: every entry back to the terminal's own colour.
std::string paletteResetSequence();

}  // namespace dorvan
