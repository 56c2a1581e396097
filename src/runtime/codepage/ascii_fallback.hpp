#pragma once
// The nearest ASCII character of each code page 437 glyph, for places that
// can show nothing beyond ASCII (a terminal, a message in such a locale).
#include <cstdint>

namespace dorvan {

char asciiFallback(uint8_t code);

}  // namespace dorvan
