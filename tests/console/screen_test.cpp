#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"
#include "runtime/console/console.hpp"
#include "screen/window.hpp"

namespace dorvan {
namespace {

class ScreenOps : public HeadlessTest {};

TEST_F(ScreenOps, SaveAndRestoreClipAtTheScreenEdge) {
    SETCOLOR("W+/B");
    DEVPOS(24, 78);
    DEVOUT("XYZ");  // the Z falls off the screen
    EXPECT_EQ(text(24, 78, 2), "XY");
    std::string img = SAVESCREEN(23, 77, 26, 82);
    EXPECT_EQ(img.size(), 2u * 2 * 3);  // rows 23-24, columns 77-79
    SCROLL();
    RESTSCREEN(23, 77, 26, 82, img);
    EXPECT_EQ(text(24, 78, 2), "XY");
    EXPECT_EQ(cell(24, 78).attr, 0x1F);
    // A short image restores what it holds and stops.
    RESTSCREEN(0, 0, 0, 9, std::string("A\x07", 2));
    EXPECT_EQ(cell(0, 0).ch, 'A');
    EXPECT_EQ(cell(0, 1).ch, ' ');
}

TEST_F(ScreenOps, ShadowRewritesAttributesOnly) {
    SETCOLOR("GR+/R");
    DEVPOS(5, 5);
    DEVOUT("shadow");
    SCRSHADOW(5, 5, 5, 7);
    EXPECT_EQ(text(5, 5, 6), "shadow");
    EXPECT_EQ(cell(5, 5).attr, 0x07);
    EXPECT_EQ(cell(5, 7).attr, 0x07);
    EXPECT_EQ(cell(5, 8).attr, 0x4E);
}

TEST_F(ScreenOps, ScrollMovesCellsAndClearsInTheCurrentColour) {
    for (int r = 0; r < 4; ++r) {
        DEVPOS(r, 0);
        DEVOUT(std::string(1, static_cast<char>('a' + r)));
    }
    SETCOLOR("W+/B");
    SCROLL(0, 0, 3, 0, 1);
    EXPECT_EQ(text(0, 0, 1) + text(1, 0, 1) + text(2, 0, 1) + text(3, 0, 1), "bcd ");
    EXPECT_EQ(cell(3, 0).attr, 0x1F);
    SCROLL(0, 0, 3, 0, -2);
    EXPECT_EQ(text(0, 0, 1) + text(1, 0, 1) + text(2, 0, 1), "  b");
    // Clearing the whole screen leaves the cursor where it was.
    DEVPOS(9, 33);
    SCROLL();
    EXPECT_EQ(text(1, 0, 1), " ");
    EXPECT_EQ(cell(24, 79).attr, 0x1F);
    EXPECT_EQ(ROW(), 9);
    EXPECT_EQ(COL(), 33);
}

TEST_F(ScreenOps, SingleSlotRestoresScreenAndCursorOnce) {
    DEVPOS(2, 3);
    DEVOUT("keep");
    DEVPOS(7, 9);
    XSAVESCR();
    SCROLL();
    DEVPOS(0, 0);
    XRESTSCR();
    EXPECT_EQ(text(2, 3, 4), "keep");
    EXPECT_EQ(ROW(), 7);
    EXPECT_EQ(COL(), 9);
    SCROLL();
    XRESTSCR();  // the slot is empty now
    EXPECT_EQ(text(2, 3, 4), "    ");
}

TEST_F(ScreenOps, BoxesFramesAndFill) {
    DISPBOX(1, 1, 3, 4, "12345678.");
    EXPECT_EQ(text(1, 1, 4), "1223");
    EXPECT_EQ(text(2, 1, 4), "8..4");
    EXPECT_EQ(text(3, 1, 4), "7665");
    DISPBOX(5, 1, 6, 2, 1);
    EXPECT_EQ(cell(5, 1).ch, 0xDA);
    EXPECT_EQ(cell(6, 2).ch, 0xD9);
}

TEST_F(ScreenOps, PositionsCutFractions) {
    DEVPOS(3.9, 10.5);
    EXPECT_EQ(ROW(), 3);
    EXPECT_EQ(COL(), 10);
    QOUT("line");
    EXPECT_EQ(ROW(), 4);
    EXPECT_EQ(text(4, 0, 4), "line");
}

TEST_F(ScreenOps, PicturesRightAlignNumbers) {
    DEVPOS(0, 0);
    DEVOUTPICT(7, "99");
    DEVOUTPICT(31, "99");
    DEVOUTPICT(1234.5, "9,999.99");
    EXPECT_EQ(text(0, 0, 12), " 7311,234.50");
    EXPECT_EQ(STR(2.5, 3), "  3");
    EXPECT_EQ(STR(-2.5, 3), " -3");
    EXPECT_EQ(STR(1000, 3), "***");
    EXPECT_EQ(STRZERO(12, 6), "000012");
    EXPECT_EQ(PADC("ab", 5), " ab  ");
}

TEST_F(ScreenOps, PresentsOnlyWhenWaitingOrAtTheOutermostDispEnd) {
    int before = hd->presents();
    DISPBEGIN();
    DISPBEGIN();
    DEVPOS(0, 0);
    DEVOUT("x");
    DISPEND();
    EXPECT_EQ(hd->presents(), before);
    DISPEND();
    EXPECT_EQ(hd->presents(), before + 1);
    DEVOUT("y");
    EXPECT_EQ(hd->presents(), before + 1);
    INKEY(0.1);
    EXPECT_EQ(hd->presents(), before + 2);
    EXPECT_EQ(hd->shown().at(0, 1).ch, 'y');
}

}  // namespace
}  // namespace dorvan
