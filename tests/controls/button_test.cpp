#include "controls/button.hpp"

#include "harness.hpp"
#include "screen/window.hpp"

namespace dorvan {
namespace {

// " ^Indice ": visible " Indice " (8 cells) at columns 20-27, hot "I" at 21.
constexpr int R = 10, C = 20, LEN = 8;
const std::string kLabel = " ^Indice ";

class ButtonTest : public ControlsTest {};

TEST_F(ButtonTest, AtRestLook0BevelWithGlyphs) {
    BUTTON(R, C, kLabel, kViewer);
    const Screen& s = live();
    EXPECT_TRUE(runIs(s, R - 1, C, C + LEN - 1, 205, A_WW));
    EXPECT_EQ(chAt(s, R, C - 1), 203);
    EXPECT_EQ(attrAt(s, R, C - 1), A_WW);
    EXPECT_EQ(textAt(s, R, C, LEN), " Indice ");
    EXPECT_EQ(attrAt(s, R, C), A_WW);
    EXPECT_EQ(attrAt(s, R, C + 1), A_NW);  // the hot character, entry 3
    EXPECT_EQ(attrAt(s, R, C + 2), A_WW);
    EXPECT_EQ(chAt(s, R, C + LEN), 202);
    EXPECT_EQ(attrAt(s, R, C + LEN), A_NW);
    EXPECT_TRUE(runIs(s, R + 1, C, C + LEN - 1, 204, A_NW));
    for (auto [r, c] : {std::pair{R - 1, C - 1},
                        {R - 1, C + LEN},
                        {R + 1, C - 1},
                        {R + 1, C + LEN},
                        {R, C + LEN + 1}})
        EXPECT_TRUE(untouched(s, r, c)) << r << "," << c;
}

TEST_F(ButtonTest, AtRestFlatLooksDropShadow) {
    for (bool vga : {true, false}) {
        start({.vga = vga}, 2);
        ASSERT_EQ(SETLOOK(), vga ? 2 : 3);
        BUTTON(R, C, kLabel, kViewer);
        const Screen& s = live();
        EXPECT_EQ(textAt(s, R, C, LEN), " Indice ");
        EXPECT_EQ(attrAt(s, R, C + 1), A_NW);
        EXPECT_EQ(chAt(s, R, C + LEN), 220);
        EXPECT_EQ(attrAt(s, R, C + LEN), A_NW);
        EXPECT_TRUE(runIs(s, R + 1, C + 1, C + LEN, 223, A_NW));
        EXPECT_TRUE(untouched(s, R + 1, C));
        EXPECT_TRUE(untouched(s, R, C - 1));
        for (int c = C - 1; c <= C + LEN + 1; ++c) EXPECT_TRUE(untouched(s, R - 1, c)) << c;
    }
}

TEST_F(ButtonTest, AtRestLook1SmallRaisedWindow) {
    start({.vga = false}, 0);
    ASSERT_EQ(SETLOOK(), 1);
    BUTTON(R, C, kLabel, kViewer);
    const Screen& s = live();
    EXPECT_EQ(chAt(s, R - 1, C - 1), 218);
    EXPECT_EQ(attrAt(s, R - 1, C - 1), A_WW);
    EXPECT_EQ(chAt(s, R + 1, C + LEN), 217);
    EXPECT_EQ(attrAt(s, R + 1, C + LEN), A_NW);
    EXPECT_EQ(chAt(s, R, C - 1), 179);
    EXPECT_EQ(chAt(s, R, C + LEN), 179);
    EXPECT_EQ(attrAt(s, R, C + LEN), A_NW);
    EXPECT_EQ(textAt(s, R, C, LEN), " Indice ");
    EXPECT_EQ(attrAt(s, R, C + 1), A_NW);
    EXPECT_TRUE(untouched(s, R, C + LEN + 1));
}

TEST_F(ButtonTest, FocusedRedrawsOnlyTheFace) {
    for (int look : {0, 1, 2, 3}) {
        start({.vga = look == 0 || look == 2}, look);
        TEXTBUTTON(R, C, kLabel, kViewer);
        const Screen& s = live();
        EXPECT_EQ(textAt(s, R, C, LEN), " Indice ") << look;
        EXPECT_TRUE(runIs(s, R, C, C, ' ', A_WR));
        EXPECT_EQ(attrAt(s, R, C + 1), A_GRR);
        for (int c = C + 2; c < C + LEN; ++c) EXPECT_EQ(attrAt(s, R, c), A_WR) << c;
        for (int c = C - 1; c <= C + LEN; ++c) {
            EXPECT_TRUE(untouched(s, R - 1, c));
            EXPECT_TRUE(untouched(s, R + 1, c));
        }
        EXPECT_TRUE(untouched(s, R, C - 1));
        EXPECT_TRUE(untouched(s, R, C + LEN));
    }
}

TEST_F(ButtonTest, DefaultPaletteAndColourKept) {
    SETCOLOR("GR+/B");
    const std::string cColor = SETCOLOR();
    BUTTON(R, C, kLabel);
    TEXTBUTTON(R, C, kLabel);
    EXPECT_EQ(attrAt(live(), R, C), A_NW);  // entry 4 of the default palette
    EXPECT_EQ(attrAt(live(), R - 1, C), A_WW);
    EXPECT_EQ(SETCOLOR(), cColor);
}

TEST_F(ButtonTest, LabelWithoutMarkerShowsNoHotCharacter) {
    start({}, 2);
    BUTTON(R, C, " Sin ", kViewer);
    EXPECT_EQ(textAt(live(), R, C, 5), " Sin ");
    EXPECT_TRUE(runIs(live(), R, C, C, ' ', A_WW));
    EXPECT_EQ(attrAt(live(), R, C + 1), A_WW);
    EXPECT_TRUE(untouched(live(), R, C - 1));
}

TEST_F(ButtonTest, ShowMenuBuDrawsEveryButtonAtRest) {
    start({}, 2);
    SHOWMENUBU({{5, 10, " ^Uno ", std::nullopt}, {7, 30, " ^Dos ", "x"}}, kViewer);
    EXPECT_EQ(textAt(live(), 5, 10, 5), " Uno ");
    EXPECT_EQ(chAt(live(), 5, 15), 220);
    EXPECT_EQ(textAt(live(), 7, 30, 5), " Dos ");
    EXPECT_EQ(attrAt(live(), 7, 31), A_NW);
}

// The pressed drawing, seen while the button pauses.
TEST_F(ButtonTest, PressedLook0ReversedBevelOneColumnRight) {
    constexpr int RAW = 9;
    bool seen = false;
    hd->after(0.1).check([&](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_TRUE(runIs(s, R - 1, C + 1, C + RAW - 1, 205, A_NW));
        EXPECT_EQ(chAt(s, R, C), 203);
        EXPECT_EQ(attrAt(s, R, C), A_NW);
        EXPECT_EQ(textAt(s, R, C + 1, LEN), " Indice ");
        EXPECT_EQ(attrAt(s, R, C + 1), A_WR);
        EXPECT_EQ(attrAt(s, R, C + 2), A_GRR);
        EXPECT_EQ(chAt(s, R, C + RAW), 202);
        EXPECT_EQ(attrAt(s, R, C + RAW), A_WW);
        EXPECT_TRUE(runIs(s, R + 1, C + 1, C + RAW - 1, 204, A_WW));
        for (auto [r, c] : {std::pair{R - 1, C - 1},
                            {R - 1, C},
                            {R - 1, C + RAW},
                            {R, C - 1},
                            {R + 1, C - 1},
                            {R + 1, C},
                            {R + 1, C + RAW}})
            EXPECT_TRUE(runIs(s, r, c, c, ' ', A_NW)) << r << "," << c;
        EXPECT_TRUE(untouched(s, R, C + RAW + 1));
        seen = true;
    });
    PUSHBUTTON(R, C, kLabel, kViewer);
    EXPECT_TRUE(seen);
    // At rest again; the cells only the pressed drawing used show what they showed.
    const Screen& s = live();
    EXPECT_TRUE(runIs(s, R - 1, C, C + LEN - 1, 205, A_WW));
    EXPECT_EQ(textAt(s, R, C, LEN), " Indice ");
    EXPECT_EQ(chAt(s, R, C + LEN), 202);
    EXPECT_TRUE(untouched(s, R - 1, C + RAW));
    EXPECT_TRUE(untouched(s, R + 1, C - 1));
    EXPECT_TRUE(untouched(s, R, C + RAW));
}

TEST_F(ButtonTest, PressedLook1SunkenWindow) {
    start({.vga = false}, 1);
    constexpr int RAW = 9;
    bool seen = false;
    hd->after(0.1).check([&](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_TRUE(runIs(s, R, C - 1, C - 1, ' ', A_WW));
        EXPECT_EQ(chAt(s, R - 1, C), 218);
        EXPECT_EQ(attrAt(s, R - 1, C), A_NW);
        EXPECT_EQ(chAt(s, R + 1, C + RAW + 1), 217);
        EXPECT_EQ(attrAt(s, R + 1, C + RAW + 1), A_WW);
        EXPECT_EQ(textAt(s, R, C + 1, LEN), " Indice ");
        EXPECT_EQ(attrAt(s, R, C + 2), A_GRR);
        seen = true;
    });
    PUSHBUTTON(R, C, kLabel, kViewer);
    EXPECT_TRUE(seen);
    EXPECT_EQ(chAt(live(), R - 1, C - 1), 218);
    EXPECT_EQ(textAt(live(), R, C, LEN), " Indice ");
    EXPECT_TRUE(untouched(live(), R, C + RAW + 1));
    EXPECT_TRUE(untouched(live(), R - 1, C + RAW + 1));
}

TEST_F(ButtonTest, PressedFlatLooksMoveIntoTheShadow) {
    for (int look : {2, 3}) {
        start({.vga = look == 2}, look);
        constexpr int RAW = 9;
        bool seen = false;
        hd->after(0.1).check([&](const Frame& f) {
            const Screen& s = *f.screen;
            EXPECT_TRUE(runIs(s, R, C, C, ' ', A_NW));
            EXPECT_TRUE(runIs(s, R + 1, C, C + RAW - 1, ' ', A_NW));
            EXPECT_EQ(textAt(s, R, C + 1, LEN), " Indice ");
            EXPECT_EQ(attrAt(s, R, C + 1), A_WR);
            EXPECT_EQ(attrAt(s, R, C + 2), A_GRR);
            EXPECT_TRUE(untouched(s, R + 1, C + RAW));
            seen = true;
        });
        PUSHBUTTON(R, C, kLabel, kViewer);
        EXPECT_TRUE(seen) << look;
        EXPECT_EQ(chAt(live(), R, C + LEN), 220);
        EXPECT_TRUE(runIs(live(), R + 1, C + 1, C + LEN, 223, A_NW));
        EXPECT_TRUE(untouched(live(), R + 1, C)) << look;
    }
}

TEST_F(ButtonTest, PauseLastsWhileNoKeyComesAndAKeyEndsItAndIsKept) {
    PUSHBUTTON(R, C, kLabel, kViewer);
    EXPECT_NEAR(hd->now(), 0.35, 1e-9);
    start();
    hd->after(0.1).key('x').after(5).key('y');
    PUSHBUTTON(R, C, kLabel, kViewer);
    EXPECT_NEAR(hd->now(), 0.1, 1e-9);
    EXPECT_EQ(INKEY(0), 'x');
    EXPECT_EQ(INKEY(0), 'y');
    // Keys already waiting: no pause at all, and their order stays.
    start();
    KEYBOARD("ab");
    PUSHBUTTON(R, C, kLabel, kViewer);
    EXPECT_NEAR(hd->now(), 0.0, 1e-9);
    EXPECT_EQ(INKEY(), 'a');
    EXPECT_EQ(INKEY(), 'b');
}

// A bar of buttons two columns apart inside a window, as the topic viewer
// lays out its seven: pressing any of them, in any look, leaves every cell
// of the screen as it was with the bar at rest.
TEST_F(ButtonTest, PressedButtonLeavesEveryNeighbourAsItWas) {
    const std::vector<ButtonRecord> bar = {
        {20, 7, "  ^< <  ", std::nullopt},      {20, 16, "  ^> >  ", std::nullopt},
        {20, 25, " ^Indice ", std::nullopt},    {20, 35, " ^Print  ", std::nullopt},
        {20, 45, " ^Texto ", std::nullopt},     {20, 54, " ^Buscar ", std::nullopt},
        {20, 64, " ^Adem\xA0s ", std::nullopt},
    };
    for (int look = 0; look < 4; ++look) {
        start({.vga = look == 0 || look == 2}, look);
        WINDOW(3, 4, 22, 74, 0, std::string("Help Guides"));
        SHOWMENUBU(bar, kViewer);
        const Screen before = live();
        for (size_t i = 0; i < bar.size(); ++i) {
            PUSHBUTTON(bar[i].row, bar[i].col, bar[i].label, kViewer);
            for (int r = 0; r < kRows; ++r)
                for (int c = 0; c < kCols; ++c)
                    EXPECT_EQ(live().at(r, c), before.at(r, c))
                        << "look " << look << ", after " << bar[i].label << ", cell " << r << ","
                        << c;
        }
    }
}

}  // namespace
}  // namespace dorvan
