#include "runtime/display/term_colors.hpp"

#include <climits>

namespace dorvan {

const std::array<Rgb, 16> kVgaRgb = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

namespace {

constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int distance(Rgb a, int r, int g, int b) {
    int dr = a.r - r, dg = a.g - g, db = a.b - b;
    return dr * dr + dg * dg + db * db;
}

void addParam(std::string& params, int n) {
    if (!params.empty()) params += ';';
    params += std::to_string(n);
}

}  // namespace

int nearestXterm256(Rgb rgb) {
    int best = 16, bestDist = INT_MAX;
    for (int i = 16; i < 256; ++i) {
        int r, g, b;
        if (i < 232) {
            int k = i - 16;
            r = kCubeLevels[k / 36];
            g = kCubeLevels[(k / 6) % 6];
            b = kCubeLevels[k % 6];
        } else {
            r = g = b = 8 + 10 * (i - 232);
        }
        int d = distance(rgb, r, g, b);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

int vgaToAnsi(int vga) {
    // VGA numbers its colours blue-green-red, ANSI red-green-blue.
    static constexpr int kMap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kMap[vga & 7];
}

Look lookOf(uint8_t attr, bool blinkMode) {
    Look l;
    l.fg = attr & 0x0F;
    if (blinkMode) {
        l.bg = (attr >> 4) & 0x07;
        l.blink = (attr & 0x80) != 0;
    } else {
        l.bg = (attr >> 4) & 0x0F;
    }
    return l;
}

SgrWriter::SgrWriter(ColorMode mode, const std::array<Rgb, 16>* palette)
    : mode_(mode), palette_(palette) {}

void SgrWriter::colour(std::string& p, bool background, int vga) const {
    switch (mode_) {
        case ColorMode::Direct: {
            const Rgb c = (*palette_)[vga];
            addParam(p, background ? 48 : 38);
            addParam(p, 2);
            addParam(p, c.r);
            addParam(p, c.g);
            addParam(p, c.b);
            break;
        }
        case ColorMode::Xterm256:
            addParam(p, background ? 48 : 38);
            addParam(p, 5);
            addParam(p, nearestXterm256((*palette_)[vga]));
            break;
        case ColorMode::Ansi16:
            addParam(p, (background ? 40 : 30) + (vga >= 8 ? 60 : 0) + vgaToAnsi(vga));
            break;
        case ColorMode::Ansi8:
            addParam(p, (background ? 40 : 30) + vgaToAnsi(vga));
            break;
        case ColorMode::Mono:
            break;
    }
}

void SgrWriter::change(std::string& out, const Look& to, const Look& from, bool known) const {
    std::string p;
    if (!known) p = "0";
    // Bold carries brightness where the terminal has no bright colours.
    const bool boldTo = (mode_ == ColorMode::Ansi8 || mode_ == ColorMode::Mono) && to.fg >= 8;
    const bool boldFrom =
        known && (mode_ == ColorMode::Ansi8 || mode_ == ColorMode::Mono) && from.fg >= 8;
    const bool revTo = mode_ == ColorMode::Mono && (to.bg & 7) != 0;
    const bool revFrom = known && mode_ == ColorMode::Mono && (from.bg & 7) != 0;
    if (boldTo != boldFrom) addParam(p, boldTo ? 1 : 22);
    if (revTo != revFrom) addParam(p, revTo ? 7 : 27);
    if (to.blink != (known && from.blink)) addParam(p, to.blink ? 5 : 25);
    if (mode_ != ColorMode::Mono) {
        auto same = [&](int a, int b) {
            if (mode_ == ColorMode::Ansi8) return (a & 7) == (b & 7);
            return a == b;
        };
        if (!known || !same(to.fg, from.fg)) colour(p, false, to.fg);
        if (!known || !same(to.bg, from.bg)) colour(p, true, to.bg);
    }
    if (p.empty()) return;
    out += "\x1b[";
    out += p;
    out += 'm';
}

ColorMode chooseColorMode(std::string_view forced, std::string_view colorterm, bool rgbFlag,
                          int maxColors) {
    if (forced == "direct") return ColorMode::Direct;
    if (forced == "256") return ColorMode::Xterm256;
    if (forced == "16") return ColorMode::Ansi16;
    if (colorterm == "truecolor" || colorterm == "24bit" || rgbFlag) return ColorMode::Direct;
    if (maxColors >= 256) return ColorMode::Xterm256;
    if (maxColors >= 16) return ColorMode::Ansi16;
    if (maxColors >= 8) return ColorMode::Ansi8;
    return ColorMode::Mono;
}

}  // namespace dorvan
