/*
 * Reads the clock's big digits back from the screen and compares them with the time given to
 * start(). cellShape() reduces each character to one of the shapes used in kGlyphs, and
 * timeShown() matches eight groups of cells against that table to rebuild the time as text. The
 * tests queue checks and a closing key on hd, and RELOJ() then runs them.
 */
#include "utilities/clock.hpp"

#include <set>

#include "../support/headless_fixture.hpp"
#include "mouse/mouse.hpp"

namespace dorvan {
namespace {

using ClockTest = HeadlessTest;

// The big digits as drawn: "#" full block, "^" upper half, "_" lower half.
const char* const kGlyphs[11][4] = {
    {"#^^^#", "#   #", "#   #", "^^^^^"}, {"  #  ", "  #  ", "  #  ", "  ^  "},
    {"^^^^#", "____#", "#    ", "^^^^^"}, {"^^^^#", "____#", "    #", "^^^^^"},
    {"#   #", "#___#", "    #", "    ^"}, {"#^^^^", "#____", "    #", "^^^^^"},
    {"#^^^^", "#____", "#   #", "^^^^^"}, {"^^^^#", "    #", "    #", "    ^"},
    {"#^^^#", "#___#", "#   #", "^^^^^"}, {"#^^^#", "#___#", "    #", "^^^^^"},
    {"  _  ", "     ", "  _  ", "     "},
};

// No glyph contains "?", so an unexpected character keeps its group from matching.
char cellShape(uint8_t ch) {
    switch (ch) {
        case 219:
            return '#';
        case 223:
            return '^';
        case 220:
            return '_';
        case ' ':
            return ' ';
        default:
            return '?';
    }
}

// Reads the eight glyphs of the menu's clock (digit rows 11 to 14 from
// column 17) back into "hh:mm:ss"; "?" where a glyph is none of them.
std::string timeShown(const Frame& f) {
    std::string out;
    // Glyphs are five columns wide with a gap of one, so glyph g starts at column 17 + 6 * g and
    // the last one covers 59 to 63.
    for (int g = 0; g < 8; ++g) {
        char found = '?';
        for (int k = 0; k < 11 && found == '?'; ++k) {
            bool same = true;
            for (int r = 0; r < 4 && same; ++r)
                for (int c = 0; c < 5 && same; ++c)
                    same = cellShape(f.screen->at(11 + r, 17 + 6 * g + c).ch) == kGlyphs[k][r][c];
            // Entry 10 is the colon; the entries before it stand at the index of their own digit.
            if (same) found = k == 10 ? ':' : static_cast<char>('0' + k);
        }
        out += found;
        // A mark in the gap makes the text longer than eight characters, so the comparison with a
        // time fails.
        if (g < 7 && f.screen->at(11, 17 + 6 * g + 5).ch != ' ') out += '!';  // the gap
    }
    return out;
}

TEST_F(ClockTest, ShowsTheTimeInBigDigitsInItsWindow) {
    start({.start = {2026, 12, 22, 9, 5, 7}});
    fillBackground();
    const Screen before = Console::get().screen;
    bool checked = false;
    hd->after(0.05).check([&](const Frame& f) {
        checked = true;
        EXPECT_EQ(timeShown(f), "09:05:07");
        EXPECT_EQ(f.screen->at(9, 15).ch, 218);
        EXPECT_EQ(f.screen->at(15, 66).ch, 217);
        EXPECT_EQ(textAt(f, 9, 38, 7), " RELOJ ");
        EXPECT_EQ(textAt(f, 10, 16, 50), std::string(50, ' '));
        // The last glyph ends at column 63, which leaves two blank columns before the border at
        // 66.
        EXPECT_EQ(textAt(f, 11, 64, 2), "  ");
        EXPECT_EQ(attrAt(f, 11, 17), 0x7F);
        // The row below the frame keeps its background, so no shadow is drawn there.
        EXPECT_EQ(f.screen->at(16, 20), before.at(16, 20));
        EXPECT_FALSE(f.cursorVisible);
    });
    hd->key(K_ESC);
    RELOJ();
    EXPECT_TRUE(checked);
    EXPECT_EQ(Console::get().screen, before);
    EXPECT_EQ(SETCURSOR(), 1);
}

TEST_F(ClockTest, MidnightChangesEveryDigitAtOnce) {
    start({.start = {2026, 12, 22, 23, 59, 59}});
    // Checks further apart than a refresh, so each sees a new frame.
    hd->gap(0.15);
    std::vector<std::string> seen;
    // Twelve checks 0.15 s apart span 1.65 s, enough to see both sides of midnight.
    for (int i = 0; i < 12; ++i) hd->check([&](const Frame& f) { seen.push_back(timeShown(f)); });
    hd->key(' ');
    RELOJ();
    ASSERT_EQ(seen.size(), 12u);
    EXPECT_EQ(seen.front(), "23:59:59");
    EXPECT_EQ(seen.back(), "00:00:00");
    // A frame drawn with only some digits changed, such as "23:59:00", would add a third element
    // to the set.
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()),
              (std::set<std::string>{"23:59:59", "00:00:00"}));
}

TEST_F(ClockTest, AnyKeyClosesAndIsUsedUpButAClickDoesNot) {
    // int{} gives the list a single element type, which a braced list in a range-for needs.
    for (int nKey : {int{K_ESC}, int{'x'}, int{K_ENTER}}) {
        SCOPED_TRACE(nKey);
        start();
        MSMOUSEON();  // the menu's waits leave the pointer shown
        int shownWhileOpen = 0;
        hd->click(12, 40);
        hd->check([&](const Frame& f) {
            ++shownWhileOpen;
            EXPECT_EQ(f.pointerRow, -1);
            EXPECT_EQ(textAt(f, 9, 38, 7), " RELOJ ");
        });
        hd->key(nKey);
        RELOJ();
        // Exactly one run also shows that the click before the check did not close the clock.
        EXPECT_EQ(shownWhileOpen, 1);
        EXPECT_EQ(INKEY(), 0);
        // Each presence test resets the driver: the pointer comes back centred.
        EXPECT_EQ(Console::get().mouse.hideCount, 0);
        EXPECT_EQ(MSROW(), 12);
        EXPECT_EQ(MSCOL(), 40);
    }
}

TEST_F(ClockTest, WithoutAMouseThePointerIsLeftAlone) {
    start({.mouse = false});
    hd->key('x');
    RELOJ();
    // The count must be the same as before the call: no show or hide without a mouse.
    EXPECT_EQ(Console::get().mouse.hideCount, -1);
}

}  // namespace
}  // namespace dorvan
