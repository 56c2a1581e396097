#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"
#include "controls/buttonbar.hpp"
#include "runtime/codepage/codepage.hpp"
#include "shell/shell.hpp"

namespace dorvan {
namespace {

class Startup : public HeadlessTest {};

TEST(Switches, WholeWordInAnyCase) {
    struct Case {
        std::optional<std::string> sw;
        int look;
    } cases[] = {{std::nullopt, 0}, {"/3D", 0}, {"/3DMONO", 1}, {"/2d", 2},
                 {"/2dmono", 3},    {"/?", -1}, {"?", -1},      {"/X", 0},
                 {"/2DMONOX", 0},   {"/2", 0},  {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(lookForSwitch(c.sw), c.look) << c.sw.value_or("none");
}

TEST_F(Startup, UsageScreenRowsAndCursor) {
    DEVPOS(3, 5);
    DEVOUT("old");
    MAIN(std::string("?"));
    EXPECT_EQ(text(0, 0, 80), std::string(80, ' '));
    EXPECT_EQ(RTRIM(text(1, 0, 80)),
              CP850("DORVAN v. 1.0 * Curso de Programación en CA-Clipper 5.2"));
    EXPECT_EQ(RTRIM(text(2, 0, 80)), std::string(55, '='));
    EXPECT_EQ(RTRIM(text(3, 0, 80)), "");
    EXPECT_NE(RTRIM(text(4, 0, 80)), "");
    EXPECT_EQ(RTRIM(text(8, 0, 80)), "Instrucciones de Arranque");
    EXPECT_EQ(RTRIM(text(12, 0, 80)), std::string(29, ' ') + "SET CLIPPER=F35");
    EXPECT_EQ(RTRIM(text(20, 0, 80)),
              "DORVAN /2DMONO   -> Interface de usuario 2D para monitores sin VGA");
    EXPECT_EQ(text(3, 5, 3), "   ");
    EXPECT_EQ(ROW(), 23);
    EXPECT_EQ(COL(), 0);
    EXPECT_EQ(SETLOOK(), 0);                        // the look is not touched
    EXPECT_FALSE(Console::get().glyphs.loaded[0]);  // nor the glyphs
}

TEST_F(Startup, TitleScreenCellsAndColours) {
    hd->check([this](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(rowText(s, 0, 20, 39), "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2");
        EXPECT_EQ(rowText(s, 0, 2, 8), "22-12-26");
        EXPECT_EQ(rowText(s, 0, 70, 8), "10:00:00");
        EXPECT_EQ(s.at(0, 0).attr, 0x1F);
        EXPECT_EQ(s.at(0, 79).attr, 0x1F);
        EXPECT_EQ(rowText(s, 12, 22, 26), "            ROSK > TELA   ");
        EXPECT_EQ(s.at(12, 34).attr, 0x70);
        EXPECT_EQ(s.at(12, 39).attr, 0x71);
        EXPECT_EQ(rowText(s, 13, 34, 11), std::string(11, '\xC4'));
        // The sunken window: dark top-left corner, bright bottom-right one.
        EXPECT_EQ(s.at(9, 19), (Cell{0xDA, 0x70}));
        EXPECT_EQ(s.at(16, 59), (Cell{0xD9, 0x7F}));
        EXPECT_EQ(s.at(5, 5), (Cell{' ', 0x7F}));
        EXPECT_FALSE(f.cursorVisible);
    });
    hd->after(3.0).check(
        [this](const Frame& f) { EXPECT_EQ(rowText(*f.screen, 0, 70, 8), "10:00:03"); });
    hd->key(K_ESC);
    MAIN(std::nullopt);
    EXPECT_EQ(SETLOOK(), 0);
    EXPECT_TRUE(Console::get().glyphs.loaded[0]);
}

TEST_F(Startup, NonVgaDisplayTurnsTheVgaLooksIntoTheirOthers) {
    struct Case {
        const char* sw;
        int look;
    } cases[] = {{"/3D", 1}, {"/2D", 3}, {"/2dmono", 3}, {"/X", 1}};
    for (const auto& c : cases) {
        start({.vga = false});
        hd->key(K_ESC);
        MAIN(std::string(c.sw));
        EXPECT_EQ(SETLOOK(), c.look) << c.sw;
        EXPECT_FALSE(Console::get().glyphs.loaded[0]) << c.sw;
    }
}

TEST_F(Startup, FlatLookOnVgaLoadsTheGlyphs) {
    hd->key(K_ESC);
    MAIN(std::string("/2D"));
    EXPECT_EQ(SETLOOK(), 2);
    EXPECT_TRUE(Console::get().glyphs.loaded[11]);
}

// The cursor marks nothing on the bar, in a pull-down or a box: it stays
// hidden there whatever shape the routines set on their way back.
TEST_F(Startup, CursorStaysHiddenOutsideTheFields) {
    std::vector<std::string> seen;
    auto note = [&](const char* where) {
        return [&seen, where](const Frame& f) {
            if (f.cursorVisible) seen.push_back(where);
        };
    };
    hd->check(note("title"));
    hd->key(K_ENTER).check(note("pull-down"));
    hd->key(K_ENTER).check(note("exit question"));
    hd->key('N').check(note("after No"));
    hd->key(K_ALT_L).check(note("lessons"));
    hd->key(K_ESC).check(note("after Esc in the pull-down"));
    hd->key(K_ESC);
    MAIN(std::nullopt);
    EXPECT_TRUE(seen.empty()) << seen.front();
    EXPECT_TRUE(hd->scriptDone());
}

}  // namespace
}  // namespace dorvan

namespace dorvan {
namespace {

TEST_F(Startup, ClosingTheWindowEndsWithCodeZeroAndRestoresNothing) {
    // On the menu bar, and inside an open pull-down.
    for (const bool inPullDown : {false, true}) {
        start({});
        if (inPullDown) hd->key(K_ENTER);
        hd->close();
        int code = -1;
        try {
            MAIN(std::nullopt);
        } catch (const ProgramExit& e) {
            code = e.code;
        }
        EXPECT_EQ(code, 0) << inPullDown;
        EXPECT_TRUE(Console::get().glyphs.loaded[0]) << "the video mode is not set back";
    }
}

}  // namespace
}  // namespace dorvan
