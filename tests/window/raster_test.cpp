#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "runtime/display/window_raster.hpp"

namespace dorvan {
namespace {

const uint8_t kTop[16] = {0xFF};                                                 // code 204
const uint8_t kNotch[16] = {0xFB, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};  // code 201

class Raster : public ::testing::Test {
protected:
    void SetUp() override {
        // A font whose every glyph is a bar in scan line 3, full width.
        for (auto& g : font.glyph) g[3] = 0xFF;
        frame.screen = &screen;
        frame.glyphs = &glyphs;
        frame.cursorVisible = false;
    }
    void load(int code, const uint8_t* bits) {
        glyphs.loaded[code - 200] = true;
        std::copy(bits, bits + 16, glyphs.bitmap[code - 200]);
    }
    void draw(BlinkPhase phase = {}) {
        int first, last;
        raster.draw(frame, phase, pixels.data(), first, last);
    }
    uint32_t px(int row, int col, int x, int y) const {
        return pixels[(row * kCellH + y) * kPixW + col * kCellW + x];
    }
    // The scan line y of a cell as nine characters: '#' foreground, '.' the rest.
    std::string line(int row, int col, int y, uint32_t fg) const {
        std::string s;
        for (int x = 0; x < kCellW; ++x) s += px(row, col, x, y) == fg ? '#' : '.';
        return s;
    }
    VgaFont font;
    Screen screen;
    GlyphSet glyphs;
    Frame frame;
    Rasterizer raster{font};
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kPixW * kPixH, 0x123456);
};

TEST(CellRow, NinthColumnRepeatsTheEighthOnlyForTheLineCodes) {
    struct Case {
        uint8_t ch, bits;
        uint16_t row;
    } cases[] = {{196, 0xFF, 0x1FF}, {65, 0xFF, 0x1FE},  {192, 0x01, 0x003}, {223, 0x01, 0x003},
                 {191, 0x01, 0x002}, {224, 0x01, 0x002}, {204, 0xFE, 0x1FC}, {200, 0x80, 0x100}};
    for (const auto& c : cases) EXPECT_EQ(cellRow(c.ch, c.bits), c.row) << int(c.ch);
}

TEST_F(Raster, ReplacedGlyphsAndTheFontsOwn) {
    screen.at(0, 0) = Cell{204, 0x1F};
    screen.at(0, 1) = Cell{201, 0x1F};
    screen.at(0, 2) = Cell{65, 0x1F};
    load(204, kTop);
    load(201, kNotch);
    draw();
    EXPECT_EQ(line(0, 0, 0, 0xFFFFFF), "#########");
    for (int y = 1; y < 16; ++y) EXPECT_EQ(line(0, 0, y, 0xFFFFFF), ".........") << y;
    EXPECT_EQ(line(0, 1, 0, 0xFFFFFF), "#####.###");  // the sixth pixel missing
    EXPECT_EQ(line(0, 1, 9, 0xFFFFFF), ".......##");
    EXPECT_EQ(line(0, 2, 3, 0xFFFFFF), "########.");  // not a line code: ninth blank
    // The font's glyph comes back when the replacement goes.
    glyphs = GlyphSet{};
    draw();
    EXPECT_EQ(line(0, 0, 0, 0xFFFFFF), ".........");
    EXPECT_EQ(line(0, 0, 3, 0xFFFFFF), "#########");
    EXPECT_EQ(line(0, 1, 3, 0xFFFFFF), "#########");
}

TEST_F(Raster, ColoursBlinkAndBrightBackgrounds) {
    struct Case {
        uint8_t attr;
        bool blinkOn;
        bool textPhase;
        uint32_t fg, bg;
        bool shown;
    } cases[] = {
        {0x1F, true, true, 0xFFFFFF, 0x0000AA, true},    // W+/B
        {0x4E, true, true, 0xFFFF55, 0xAA0000, true},    // GR+/R
        {0x70, true, true, 0x000000, 0xAAAAAA, true},    // N/W
        {0x9F, true, true, 0xFFFFFF, 0x0000AA, true},    // W+*/B, shown half the time
        {0x9F, true, false, 0xFFFFFF, 0x0000AA, false},  // and hidden the other half
        {0x9F, false, false, 0xFFFFFF, 0x5555FF, true},  // no blinking: bright background
        {0x86, false, true, 0xAA5500, 0x555555, true},
    };
    for (const auto& c : cases) {
        screen.at(5, 5) = Cell{65, c.attr};
        frame.blink = c.blinkOn;
        draw(BlinkPhase{c.textPhase, true});
        EXPECT_EQ(px(5, 5, 0, 0), c.bg) << std::hex << int(c.attr);
        EXPECT_EQ(px(5, 5, 0, 3), c.shown ? c.fg : c.bg) << std::hex << int(c.attr);
        EXPECT_EQ(px(5, 5, 8, 3), c.bg);
    }
}

TEST_F(Raster, CursorShapesAndItsBlink) {
    frame.cursorVisible = true;
    frame.cursorRow = 10;
    frame.cursorCol = 20;
    struct Case {
        int shape;
        int top, bottom;
    } cases[] = {{1, 13, 14}, {2, 8, 15}, {3, 0, 15}, {4, 0, 7}};
    for (const auto& c : cases) {
        frame.cursorShape = c.shape;
        draw();
        for (int y = 0; y < 16; ++y) {
            const bool cur = y >= c.top && y <= c.bottom;
            EXPECT_EQ(line(10, 20, y, 0xAAAAAA), cur      ? "#########"
                                                 : y == 3 ? "########."
                                                          : ".........")
                << c.shape << " " << y;
        }
        draw(BlinkPhase{true, false});
        EXPECT_EQ(line(10, 20, c.top, 0xAAAAAA), ".........") << c.shape;
    }
}

TEST_F(Raster, PointerCellInverted) {
    screen.at(12, 40) = Cell{65, 0x9E};  // GR+*/B
    frame.pointerRow = 12;
    frame.pointerCol = 40;
    draw();
    // Intensity and blink cleared, then both colours inverted: B/GR, not blinking.
    draw(BlinkPhase{false, true});
    EXPECT_EQ(px(12, 40, 0, 0), 0xAA5500u);
    EXPECT_EQ(px(12, 40, 0, 3), 0x0000AAu);
    frame.pointerRow = -1;
    draw(BlinkPhase{true, true});
    EXPECT_EQ(px(12, 40, 0, 0), 0x0000AAu);
    EXPECT_EQ(px(12, 40, 0, 3), 0xFFFF55u);
}

TEST_F(Raster, OnlyChangedRowsAreDrawnAgain) {
    int first = -1, last = -1;
    EXPECT_TRUE(raster.draw(frame, {}, pixels.data(), first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 24);
    EXPECT_FALSE(raster.draw(frame, {}, pixels.data(), first, last));
    screen.at(7, 3).ch = 'x';
    screen.at(9, 79).attr = 0x17;
    EXPECT_TRUE(raster.draw(frame, {}, pixels.data(), first, last));
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 9);
    // A blink phase changes only what blinks.
    screen.at(20, 0).attr = 0x87;
    raster.draw(frame, {}, pixels.data(), first, last);
    EXPECT_TRUE(raster.draw(frame, BlinkPhase{false, true}, pixels.data(), first, last));
    EXPECT_EQ(first, 20);
    EXPECT_EQ(last, 20);
    raster.invalidate();
    EXPECT_TRUE(raster.draw(frame, BlinkPhase{false, true}, pixels.data(), first, last));
    EXPECT_EQ(first, 0);
}

TEST(Blink, VgaRateAndItsNextChange) {
    EXPECT_NEAR(1.0 / kBlinkPeriod, 1.875, 1e-9);
    struct Case {
        double t;
        bool text, cursor;
    } cases[] = {{0.0, true, true},
                 {0.14, true, false},
                 {0.27, false, true},
                 {0.41, false, false},
                 {0.54, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(blinkPhaseAt(c.t), (BlinkPhase{c.text, c.cursor})) << c.t;
    }
    EXPECT_NEAR(nextBlinkChange(0.1, true, false), kBlinkPeriod / 2 - 0.1, 1e-9);
    EXPECT_NEAR(nextBlinkChange(0.1, true, true), kCursorPeriod / 2 - 0.1, 1e-9);
    EXPECT_TRUE(std::isinf(nextBlinkChange(0.1, false, false)));
}

TEST_F(Raster, WhatBlinks) {
    bool text = true, cursor = true;
    EXPECT_FALSE(Rasterizer::blinks(frame, text, cursor));
    screen.at(0, 0).attr = 0x8F;
    EXPECT_TRUE(Rasterizer::blinks(frame, text, cursor));
    EXPECT_TRUE(text);
    frame.blink = false;  // bright backgrounds do not blink
    EXPECT_FALSE(Rasterizer::blinks(frame, text, cursor));
    frame.cursorVisible = true;
    EXPECT_TRUE(Rasterizer::blinks(frame, text, cursor));
    EXPECT_TRUE(cursor);
}

}  // namespace
}  // namespace dorvan
