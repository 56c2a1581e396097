#include "runtime/display/window_raster.hpp"

#include <algorithm>
#include <cmath>

namespace dorvan {

const std::array<uint32_t, 16> kVgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

BlinkPhase blinkPhaseAt(double t) {
    BlinkPhase p;
    p.text = std::fmod(t, kBlinkPeriod) < kBlinkPeriod / 2;
    p.cursor = std::fmod(t, kCursorPeriod) < kCursorPeriod / 2;
    return p;
}

double nextBlinkChange(double t, bool text, bool cursor) {
    double next = INFINITY;
    auto edge = [&](double period) {
        const double half = period / 2;
        return (std::floor(t / half) + 1) * half - t;
    };
    if (text) next = std::min(next, edge(kBlinkPeriod));
    if (cursor) next = std::min(next, edge(kCursorPeriod));
    return next;
}

uint16_t cellRow(uint8_t ch, uint8_t bits) {
    uint16_t row = static_cast<uint16_t>(bits) << 1;
    if (ch >= 192 && ch <= 223 && (bits & 1)) row |= 1;
    return row;
}

Rasterizer::Rasterizer(const VgaFont& font) : font_(font), drawn_(kRows * kCols) {}

bool Rasterizer::blinks(const Frame& f, bool& text, bool& cursor) {
    text = false;
    if (f.blink && f.screen)
        for (const Cell& c : f.screen->cells)
            if (c.attr & 0x80) {
                text = true;
                break;
            }
    cursor = f.cursorVisible && f.cursorShape > 0;
    return text || cursor;
}

bool Rasterizer::draw(const Frame& f, BlinkPhase phase, uint32_t* pixels, int& rowFirst,
                      int& rowLast) {
    rowFirst = kRows;
    rowLast = -1;
    const int pointer =
        (f.pointerRow >= 0 && f.pointerRow < kRows && f.pointerCol >= 0 && f.pointerCol < kCols)
            ? f.pointerRow * kCols + f.pointerCol
            : -1;
    const int cursorCell =
        f.cursorVisible && f.cursorShape > 0 && phase.cursor
            ? std::clamp(f.cursorRow, 0, kRows - 1) * kCols + std::clamp(f.cursorCol, 0, kCols - 1)
            : -1;
    for (int i = 0; i < kRows * kCols; ++i) {
        const Cell& c = f.screen->cells[i];
        // The DOS driver's default text pointer: intensity and blink cleared,
        // then both colours inverted.
        const uint8_t attr = i == pointer ? static_cast<uint8_t>((c.attr & 0x77) ^ 0x77) : c.attr;
        Drawn d;
        d.ch = c.ch;
        d.fg = attr & 0x0F;
        d.bg = f.blink ? (attr >> 4) & 0x07 : (attr >> 4) & 0x0F;
        const bool hidden = f.blink && (attr & 0x80) && !phase.text;
        if (c.ch >= 200 && c.ch <= 211 && f.glyphs && f.glyphs->loaded[c.ch - 200]) {
            std::copy(f.glyphs->bitmap[c.ch - 200], f.glyphs->bitmap[c.ch - 200] + 16,
                      d.bits.begin());
        } else {
            d.bits = font_.glyph[c.ch];
        }
        if (hidden) d.bits = {};
        d.cursor = i == cursorCell ? f.cursorShape : 0;
        if (valid_ && drawn_[i] == d) continue;
        drawn_[i] = d;
        const int row = i / kCols, col = i % kCols;
        rowFirst = std::min(rowFirst, row);
        rowLast = std::max(rowLast, row);
        // Cursor scan lines: the BIOS underline (13-14), lower half, block, upper half.
        int curTop = 16, curBottom = -1;
        switch (d.cursor) {
            case 1:
                curTop = 13, curBottom = 14;
                break;
            case 2:
                curTop = 8, curBottom = 15;
                break;
            case 3:
                curTop = 0, curBottom = 15;
                break;
            case 4:
                curTop = 0, curBottom = 7;
                break;
            default:
                break;
        }
        const uint32_t fg = colours_[d.fg], bg = colours_[d.bg];
        for (int y = 0; y < kCellH; ++y) {
            uint16_t bits = cellRow(d.ch, d.bits[y]);
            if (y >= curTop && y <= curBottom) bits = 0x1FF;
            uint32_t* p = pixels + (row * kCellH + y) * kPixW + col * kCellW;
            for (int x = 0; x < kCellW; ++x) p[x] = (bits & (0x100 >> x)) ? fg : bg;
        }
    }
    valid_ = true;
    return rowLast >= 0;
}

}  // namespace dorvan
