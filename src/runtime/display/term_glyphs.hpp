#pragma once
// The bytes that show each code page 437 glyph on a terminal, for the
// terminal's character set.
#include <array>
#include <cstdint>
#include <string>

namespace dorvan {

enum class Charset {
    Utf8,    // every glyph as its Unicode character
    Locale,  // the current locale's single-byte set where it has the character
    Ascii,   // nothing beyond ASCII
};

// The nearest ASCII character of a code page 437 glyph.
char asciiFallback(uint8_t code);
// Bytes to send for each code; Locale asks the C library (wctomb).
std::array<std::string, 256> glyphBytes(Charset cs);

// The block-element or legacy-computing character whose shape is nearest to
// an 8 x 16 glyph bitmap (16 scan lines, bit 7 leftmost), compared on a grid
// of eighths, so one scan line counts as a one-eighth line.
char32_t nearestBlockCharacter(const uint8_t bitmap[16]);

}  // namespace dorvan
