#include "runtime/display/contrast.hpp"

#include <cmath>
#include <initializer_list>

namespace dorvan {

namespace {

// The light grey of windows and panels, lighter: dark text reads on it and
// the xterm cube has it exactly.
constexpr Rgb kPaperGrey{0xD7, 0xD7, 0xD7};

double channel(uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The lowest contrast of a pair among the ways it is sent: the exact colours
// (direct colour, the palette set in 16 colours, the window) and the nearest
// of the xterm's 256.
double shownContrast(int fg, int bg) {
    const auto& p = shownPalette(true);
    const double exact = contrastRatio(p[fg], p[bg]);
    const double cube =
        contrastRatio(xtermRgb(nearestXterm256(p[fg])), xtermRgb(nearestXterm256(p[bg])));
    return std::min(exact, cube);
}

// The text colour a failing pair is shown in: the texts of the grey panels
// (bright white, yellow) stay apart as blue and red; the others take the
// nearest colour that reads.
int readableForeground(int fg, int bg) {
    if (shownContrast(fg, bg) >= kReadableContrast) return fg;
    if (bg == 7 && fg == 15 && shownContrast(1, bg) >= kReadableContrast) return 1;
    if (bg == 7 && fg == 14 && shownContrast(4, bg) >= kReadableContrast) return 4;
    const auto& p = shownPalette(true);
    int best = -1;
    double bestDistance = 0;
    for (int c = 0; c < 16; ++c) {
        if (shownContrast(c, bg) < kReadableContrast) continue;
        const double dr = p[c].r - p[fg].r, dg = p[c].g - p[fg].g, db = p[c].b - p[fg].b;
        const double d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best < 0 ? fg : best;
}

std::array<uint8_t, 256> table(bool lBlink) {
    std::array<uint8_t, 256> t{};
    for (int a = 0; a < 256; ++a) {
        const Look l = lookOf(static_cast<uint8_t>(a), lBlink);
        t[a] = static_cast<uint8_t>((a & 0xF0) | readableForeground(l.fg, l.bg));
    }
    return t;
}

}  // namespace

const std::array<Rgb, 16>& shownPalette(bool lContrast) {
    static const std::array<Rgb, 16> reading = [] {
        std::array<Rgb, 16> p = kVgaRgb;
        p[7] = kPaperGrey;
        return p;
    }();
    return lContrast ? reading : kVgaRgb;
}

double contrastRatio(Rgb a, Rgb b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

Rgb xtermRgb(int n) {
    if (n >= 232) {
        const uint8_t v = static_cast<uint8_t>(8 + 10 * (n - 232));
        return {v, v, v};
    }
    static constexpr uint8_t kLevels[6] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
    n -= 16;
    return {kLevels[n / 36], kLevels[n / 6 % 6], kLevels[n % 6]};
}

bool isTextGlyph(uint8_t ch) {
    return !(ch == 0 || ch == ' ' || ch == 255 || (ch >= 176 && ch <= 223));
}

uint8_t readableAttr(uint8_t attr, bool lBlink) {
    static const std::array<uint8_t, 256> blinking = table(true), bright = table(false);
    return (lBlink ? blinking : bright)[attr];
}

void makeReadable(Screen& s, bool lBlink) {
    for (Cell& c : s.cells)
        if (isTextGlyph(c.ch)) c.attr = readableAttr(c.attr, lBlink);
}

}  // namespace dorvan
