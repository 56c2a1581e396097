#include "menu/menu.hpp"

#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"
#include "controls/buttonbar.hpp"
#include "runtime/codepage/codepage.hpp"
#include "shell/mainmenu.hpp"
#include "shell/shell.hpp"

namespace dorvan {
namespace {

constexpr int kHigh = A_WN;  // ACCOLOR[4], the highlighted item
constexpr int kRest = A_WW;  // ACCOLOR[1]

class Menus : public HeadlessTest {
protected:
    // Which bar item (1-6) is drawn highlighted.
    static int barSelection(const Screen& s) {
        const int cols[6] = {1, 11, 29, 46, 61, 76};
        for (int i = 0; i < 6; ++i)
            if (s.at(1, cols[i]).attr == kHigh) return i + 1;
        return 0;
    }
    // Which pull-down is open, by the top-left corner of its window.
    static int openPulldown(const Screen& s) {
        const int cols[6] = {0, 10, 28, 45, 60, 59};
        for (int i = 5; i >= 0; --i)
            if (s.at(2, cols[i]).ch == 0xDA) return i + 1;
        return 0;
    }
    Screen titleScreen;
};

TEST_F(Menus, LessonsPulldownWindowAndItems) {
    hd->key(K_ALT_L).check([this](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(s.at(2, 10).ch, 0xDA);
        EXPECT_EQ(s.at(2, 49).ch, 0xBF);
        EXPECT_EQ(s.at(10, 10).ch, 0xC0);
        EXPECT_EQ(s.at(10, 49).ch, 0xD9);
        EXPECT_EQ(rowText(s, 3, 11, 38), CP850(" 1 - Programación Estructurada        "));
        EXPECT_EQ(s.at(3, 11).attr, kHigh);  // opens on its first item
        EXPECT_EQ(s.at(4, 11).attr, kRest);
        EXPECT_EQ(s.at(4, 12).attr, 0x70);  // the hot character, black on grey
        EXPECT_EQ(RTRIM(rowText(s, 24, 0, 80)),
                  "                     " + CP850("Lecciones de Programación Estructurada"));
        EXPECT_EQ(s.at(24, 0).attr, 0x0F);
    });
    hd->keys({K_ESC, K_ESC});
    MAIN(std::nullopt);
}

TEST_F(Menus, BarWrapsAndLeftRightWalkThePulldowns) {
    std::vector<int> seen;
    auto note = [&](const Frame& f) {
        seen.push_back(barSelection(*f.screen) * 10 + openPulldown(*f.screen));
    };
    hd->key(K_LEFT).check(note);   // bar: 1 -> 6, nothing opens
    hd->key(K_RIGHT).check(note);  // 6 -> 1
    hd->key(K_ENTER).check(note);  // opens pull-down 1
    hd->key(K_LEFT).check(note);   // closes it and opens pull-down 6
    hd->key(K_RIGHT).check(note);  // from the last to the first
    hd->key(K_ESC).check(note);    // closed, item 1 still highlighted
    hd->key(K_ESC);
    MAIN(std::nullopt);
    EXPECT_EQ(seen, (std::vector<int>{60, 10, 11, 66, 11, 10}));
}

TEST_F(Menus, PulldownWrapsAndAlwaysOpensOnItsFirstItem) {
    std::vector<int> highlighted;
    auto note = [&](const Frame& f) {
        for (int r = 3; r <= 9; ++r)
            if (f.screen->at(r, 11).attr == kHigh) highlighted.push_back(r - 2);
    };
    hd->key(K_ALT_L).key(K_UP).check(note);  // Up on the first item: the last
    hd->key(K_UP).check(note);
    hd->key(K_ESC).key(K_ENTER).check(note);
    hd->keys({K_ESC, K_ESC});
    MAIN(std::nullopt);
    EXPECT_EQ(highlighted, (std::vector<int>{7, 6, 1}));
}

TEST_F(Menus, EscInPulldownThenEscOnBarReturnsZero) {
    MainMenu menu = buildMainMenu();
    hd->keys({K_RIGHT, K_DOWN, K_ESC, K_ESC});
    EXPECT_EQ(MNUMAIN(menu.bar, Palette{"W+/W", "N/W", "N/W", "W+/N", "W+/N"}), 0);
}

TEST_F(Menus, ClicksOnTheBarOnItemsAndElsewhere) {
    int runs = 0;
    std::vector<MenuItem> pull{{3, 11, " ^1 - uno ", "m1",
                                [&] {
                                    ++runs;
                                    return 0;
                                }},
                               {4, 11, " ^2 - dos ", "m2", [&] {
                                    runs += 10;
                                    return 0;
                                }}};
    std::vector<MenuItem> bar{{1, 1, " ^A ", "a", [&] { return MNUPOPUP(pull); }},
                              {1, 11, " ^B ", "b", [] { return 0; }}};
    // Bar level: a click on another row is ignored; on item A's area
    // (its label with the marker, one column past its text) it opens.
    hd->click(5, 1).click(1, 4);
    // In the pull-down: clicks on the bar and outside the items are ignored,
    // a click on the second item runs it.
    hd->click(1, 11).click(6, 11).click(4, 20);
    hd->key(K_ESC);
    EXPECT_EQ(MNUMAIN(bar), 0);
    EXPECT_EQ(runs, 10);
}

// A bar of two items whose pull-down's items draw over the screen.
struct TwoMenus {
    int runs = 0;
    std::vector<MenuItem> pull;
    std::vector<MenuItem> bar;
    TwoMenus() {
        auto draw = [this] {
            ++runs;
            DEVPOS(12, 0);
            DEVOUT(std::string(80, '#'));
            return 0;
        };
        pull = {{3, 1, " ^1 - uno ", std::string("m1"), draw},
                {4, 1, " ^2 - dos ", std::string("m2"), draw}};
        bar = {{1, 1, " ^Abrir ", std::string("a"), [this] { return MNUPOPUP(pull); }},
               {1, 11, " ^Cerrar ", std::string("c"), [] { return 0; }}};
    }
};

TEST_F(Menus, HotKeysOfTheBarDoNotReachIntoAPulldown) {
    TwoMenus m;
    hd->key(K_ALT_A).key(K_ALT_C);  // the first opens; the second matches nothing inside
    hd->key('2');                   // digits choose directly
    hd->key(K_ESC);
    size_t before = hd->tones().size();
    EXPECT_EQ(MNUMAIN(m.bar), 0);
    ASSERT_EQ(hd->tones().size(), before + 1);
    EXPECT_DOUBLE_EQ(hd->tones().back().first, 125);
    EXPECT_EQ(m.runs, 1);
}

TEST_F(Menus, ScreenAfterAnActionIsTheScreenBeforeThePulldown) {
    TwoMenus m;
    Screen before, after;
    hd->check([&](const Frame& f) { before = *f.screen; });
    hd->keys({K_ALT_A, '1'}).check([&](const Frame& f) { after = *f.screen; });
    hd->key(K_ESC);
    MNUMAIN(m.bar);
    EXPECT_EQ(m.runs, 1);
    EXPECT_EQ(before, after);
}

TEST_F(Menus, ClockStandsStillWhileAPulldownIsOpen) {
    std::vector<std::string> times;
    auto note = [&](const Frame& f) { times.push_back(rowText(*f.screen, 0, 70, 8)); };
    hd->after(2.2).check(note);
    hd->key(K_ALT_L).after(5).check(note);
    hd->key(K_ESC).check(note);
    hd->key(K_ESC);
    MAIN(std::nullopt);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_EQ(times[0], "10:00:02");
    EXPECT_EQ(times[1], "10:00:02");  // 5.5 s later, frozen
    EXPECT_EQ(times[2], "10:00:08");  // right again once the bar waits
}

TEST_F(Menus, ExitQuestionNoKeepsTheMenuAndYesEndsWithCodeZero) {
    Screen before, after;
    hd->check([&](const Frame& f) { before = *f.screen; });
    hd->keys({K_ENTER, K_ENTER}).check([this](const Frame& f) {
        EXPECT_EQ(rowText(*f.screen, 10, 25, 32), PADC(CP850("¿ Quiere Salir del Programa ?"), 32));
    });
    hd->key('N').check([&](const Frame& f) { after = *f.screen; });
    hd->keys({K_ENTER, K_ENTER, 'S'});
    try {
        MAIN(std::nullopt);
        FAIL() << "the exit must end the program";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    for (int r = 1; r < 25; ++r)
        for (int c = 0; c < 80; ++c) EXPECT_EQ(before.at(r, c), after.at(r, c)) << r << "," << c;
    EXPECT_EQ(text(0, 0, 80), std::string(80, ' '));
    EXPECT_EQ(cell(0, 0).attr, 0x0F);
    EXPECT_EQ(ROW(), 1);
    EXPECT_EQ(COL(), 0);
    EXPECT_FALSE(Console::get().glyphs.loaded[0]);
}

}  // namespace
}  // namespace dorvan
