#include "runtime/display/term_palette.hpp"

#include <cstdio>

namespace dorvan {

bool setsVgaPalette(std::string_view term, ColorMode mode, std::string_view setting) {
    if (setting == "0") return false;
    if (mode != ColorMode::Ansi8 && mode != ColorMode::Ansi16) return false;
    return !term.starts_with("linux") && !term.starts_with("con");
}

std::string vgaPaletteSequence(const std::array<Rgb, 16>& palette) {
    std::string out;
    for (int vga = 0; vga < 16; ++vga) {
        const int entry = vgaToAnsi(vga) + (vga >= 8 ? 8 : 0);
        const Rgb c = palette[vga];
        char buf[40];
        std::snprintf(buf, sizeof buf, "\x1b]4;%d;rgb:%02x/%02x/%02x\x1b\\", entry, c.r, c.g, c.b);
        out += buf;
    }
    return out;
}

std::string paletteResetSequence() {
    return "\x1b]104\x1b\\";
}

}  // namespace dorvan
