#pragma once
// The reading palette (--contraste, DORVAN_CONTRAST=1): every text at least
// 4.5:1 against its background, in the colours each display sends. The
// light grey of the panels is lighter, and a text colour that stands on its
// background with less is shown in one that reaches it; backgrounds, frames
// and bevels keep their colours, so the screens stay as they were drawn.
#include <array>
#include <cstdint>

#include "runtime/display/display.hpp"
#include "runtime/display/term_colors.hpp"

namespace dorvan {

inline constexpr double kReadableContrast = 4.5;

// The 16 colours as shown: the VGA ones, or those of the reading palette.
const std::array<Rgb, 16>& shownPalette(bool lContrast);
// The WCAG 2 contrast ratio of two colours, 1 to 21.
double contrastRatio(Rgb a, Rgb b);
// The colour an xterm shows for a colour number 16-255.
Rgb xtermRgb(int nIndex);
// A cell whose character is a letter, digit or sign (not a blank, a frame,
// a block or a shade): what contrast is about.
bool isTextGlyph(uint8_t ch);
// The attribute a text cell is shown with in the reading palette.
uint8_t readableAttr(uint8_t attr, bool lBlink);
// The screen as the reading palette shows it.
void makeReadable(Screen& s, bool lBlink);

}  // namespace dorvan
