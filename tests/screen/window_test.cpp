#include "screen/window.hpp"

#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"
#include "screen/look.hpp"

namespace dorvan {
namespace {

class Windows : public HeadlessTest {
protected:
    void fill() {
        SETCOLOR("GR+/R");
        for (int r = 0; r < 25; ++r) {
            DEVPOS(r, 0);
            DEVOUT(std::string(80, '.'));
        }
    }
};

TEST_F(Windows, LooksSelectedWithTheVgaFallback) {
    EXPECT_EQ(SETLOOK(), 0);
    EXPECT_EQ(SETLOOK(2), 2);
    hd->setVGA(false);
    EXPECT_EQ(SETLOOK(), 3);
    EXPECT_EQ(SETLOOK(0), 1);
    EXPECT_EQ(SETLOOK(), 1);
    hd->setVGA(true);
    EXPECT_EQ(SETLOOK(), 1);  // a changed look stays changed
    EXPECT_EQ(SETLOOK(3), 3);
    resetLook();
    hd->setVGA(false);
    EXPECT_EQ(SETLOOK(), 1);  // the look at start, on another screen
}

TEST_F(Windows, ShadowOnlyInTheFlatLooks) {
    for (int look : {0, 1, 2, 3}) {
        fill();
        SETLOOK(look);
        WINDOW(9, 19, 16, 59);
        bool flat = look >= 2;
        for (int c = 21; c <= 61; ++c)
            EXPECT_EQ(cell(17, c).attr, flat ? 0x07 : 0x4E) << "look " << look << " col " << c;
        for (int r = 10; r <= 17; ++r) {
            EXPECT_EQ(cell(r, 60).attr, flat ? 0x07 : 0x4E) << r;
            EXPECT_EQ(cell(r, 61).attr, flat ? 0x07 : 0x4E) << r;
        }
        EXPECT_EQ(cell(17, 20).attr, 0x4E);
        EXPECT_EQ(cell(9, 60).attr, 0x4E);
        EXPECT_EQ(cell(17, 62).attr, 0x4E);
    }
}

TEST_F(Windows, RaisedAndSunkenBevels) {
    // Both 3D looks draw the same bevels.
    for (int look : {0, 1}) {
        SCOPED_TRACE(look);
        SETLOOK(look);
        WINDOW(2, 2, 5, 10, 0);
        EXPECT_EQ(cell(2, 2), (Cell{0xDA, 0x7F}));
        EXPECT_EQ(cell(2, 3), (Cell{0xC4, 0x7F}));
        EXPECT_EQ(cell(2, 10), (Cell{0xBF, 0x70}));
        EXPECT_EQ(cell(3, 2), (Cell{0xB3, 0x7F}));
        EXPECT_EQ(cell(3, 10), (Cell{0xB3, 0x70}));
        EXPECT_EQ(cell(5, 2), (Cell{0xC0, 0x7F}));
        EXPECT_EQ(cell(5, 3), (Cell{0xC4, 0x70}));
        EXPECT_EQ(cell(5, 10), (Cell{0xD9, 0x70}));
        EXPECT_EQ(cell(3, 3), (Cell{' ', 0x7F}));
        WINDOW(2, 2, 5, 10, 1);
        EXPECT_EQ(cell(2, 2), (Cell{0xDA, 0x70}));
        EXPECT_EQ(cell(5, 10), (Cell{0xD9, 0x7F}));
        EXPECT_EQ(cell(3, 3), (Cell{' ', 0x70}));
    }
}

TEST_F(Windows, FlatFramesAndTheirFill) {
    SETLOOK(2);
    WINDOW(2, 2, 5, 10, 0, std::nullopt, std::nullopt, std::nullopt, Palette{"W+/B"});
    EXPECT_EQ(cell(2, 2), (Cell{200, 0x1F}));
    EXPECT_EQ(cell(2, 5).ch, 204);
    EXPECT_EQ(cell(2, 10).ch, 201);
    EXPECT_EQ(cell(3, 10).ch, 203);
    EXPECT_EQ(cell(5, 10).ch, 207);
    EXPECT_EQ(cell(5, 5).ch, 205);
    EXPECT_EQ(cell(5, 2).ch, 206);
    EXPECT_EQ(cell(3, 2).ch, 202);
    EXPECT_EQ(cell(3, 5), (Cell{255, 0x1F}));
    SETLOOK(3);
    WINDOW(2, 2, 5, 10);
    EXPECT_EQ(cell(2, 2), (Cell{0xDA, 0x7F}));
    EXPECT_EQ(cell(5, 10), (Cell{0xD9, 0x7F}));
}

TEST_F(Windows, TitleAlignments) {
    SETLOOK(0);
    WINDOW(0, 5, 10, 75, 0, " VER ");
    EXPECT_EQ(text(0, 37, 7), "  VER  ");
    EXPECT_EQ(cell(0, 37).attr, 0x4F);
    WINDOW(0, 5, 10, 75, 0, "ab", "W+/B", 0);
    EXPECT_EQ(text(0, 7, 4), " ab ");
    WINDOW(0, 5, 10, 75, 0, "ab", "W+/B", 2);
    EXPECT_EQ(text(0, 69, 4), " ab ");
    EXPECT_EQ(cell(0, 73).ch, 0xC4);
    WINDOW(0, 5, 10, 15, 0, "ab", "W+/B", 3);
    EXPECT_EQ(text(0, 5, 11), "    ab     ");
    // A title longer than its window starts left of it: -2.5 cuts to -2.
    WINDOW(0, 20, 5, 25, 0, "abcdefghijklmnop");
    // Column 20 + INT(2.5 - 8) = 20 - 5 = 15: " abc..." from column 15.
    EXPECT_EQ(cell(0, 15).ch, ' ');
    EXPECT_EQ(cell(0, 16).ch, 'a');
    EXPECT_EQ(cell(0, 20).ch, 'e');
}

TEST_F(Windows, KeepsTheCurrentColour) {
    SETCOLOR("GR+/R,W+/B");
    std::string before = SETCOLOR();
    for (int look : {0, 2, 3}) {
        SETLOOK(look);
        WINDOW(1, 1, 4, 20, 1, "t");
        EXPECT_EQ(SETCOLOR(), before);
    }
}

TEST_F(Windows, GlyphsLoadOnlyOnVga) {
    SCRREDEFIN();
    const GlyphSet& g = Console::get().glyphs;
    EXPECT_TRUE(g.loaded[0] && g.loaded[11]);
    EXPECT_EQ(g.bitmap[1][0], 0xFB);
    EXPECT_EQ(g.bitmap[8][15], 0xFF);
    fill();
    GFSETVIDEO(GFGETVIDEO());
    EXPECT_FALSE(Console::get().glyphs.loaded[0]);
    EXPECT_EQ(Console::get().screen, Screen{});  // setting the mode clears the screen
    hd->setVGA(false);
    SCRREDEFIN();
    EXPECT_FALSE(Console::get().glyphs.loaded[0]);
}

}  // namespace
}  // namespace dorvan
