#pragma once
// The 8 x 16 bitmap font the window draws, laid out by code page 437 code,
// read from a PSF console font (version 1 or 2, gzip-compressed or not)
// through its Unicode table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dorvan {

struct VgaFont {
    // 16 scan lines per code, top first; bit 7 is the leftmost pixel.
    std::array<std::array<uint8_t, 16>, 256> glyph{};
};

// The font of Debian's console-data package: the VGA text font.
constexpr const char* kDefaultFontPath = "/usr/share/consolefonts/default8x16.psf.gz";

// Parses PSF bytes (already uncompressed). Glyphs must be 8 x 16. A font
// without a Unicode table is taken to be in code page 437 order. Codes whose
// character the font lacks stay blank.
bool parsePsfFont(std::string_view data, VgaFont& out, std::string& error);
// Reads and parses a PSF file, gzip-compressed or plain.
bool loadPsfFont(const std::string& path, VgaFont& out, std::string& error);

}  // namespace dorvan
