/*
 * Checks the month arithmetic by itself and then the calendar window as it is drawn. The
 * CalendarDates tests call the date functions directly; the CalendarTest ones set the date with
 * start(), queue keys and checks on hd, and let CALENDARIO() run them until Esc. The window opens
 * on the month of that date. Checks that store text in local variables have their results compared
 * after the call returns.
 */
#include "utilities/calendar.hpp"

#include "../support/headless_fixture.hpp"
#include "mouse/mouse.hpp"

namespace dorvan {
namespace {

using CalendarTest = HeadlessTest;

// Century years are leap years only when divisible by 400, hence 29 days for 2000 and 2400 but 28
// for 1900 and 100. The day passed in, 15, has no influence.
TEST(CalendarDates, MonthLengthsFollowTheGregorianRule) {
    const struct {
        int month, year, days;
    } cases[] = {
        {2, 2000, 29}, {2, 1900, 28}, {2, 1996, 29},  {2, 1997, 28}, {2, 100, 28},
        {2, 2400, 29}, {4, 2027, 30}, {11, 1999, 30}, {1, 2027, 31}, {12, 2999, 31},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NUMDIAS(DMYDATE(15, c.month, c.year)), c.days) << c.month << "/" << c.year;
}

// The weekday returned is that of the month's first day, not of the date passed: 20 February 2027
// gives 1.
TEST(CalendarDates, FirstWeekdayIsMondayOneToSundaySeven) {
    EXPECT_EQ(DIASEMANA(DMYDATE(20, 2, 2027)), 1);   // 1 Feb 2027, a Monday
    EXPECT_EQ(DIASEMANA(DMYDATE(30, 11, 2026)), 7);  // 1 Nov 2026, a Sunday
    EXPECT_EQ(DIASEMANA(DMYDATE(31, 12, 2026)), 2);
    EXPECT_EQ(DIASEMANA(DMYDATE(1, 1, 2000)), 6);
    EXPECT_EQ(NOMBREMES(DMYDATE(1, 9, 2027)), "Setiembre");
    EXPECT_EQ(NOMBREMES(DMYDATE(1, 1, 2027)), "Enero");
    // An empty date has no month, and the expected name is an empty string.
    EXPECT_EQ(NOMBREMES(Date{}), "");
}

// The range runs from January 100 to December 2999. A step beyond it keeps month and year but
// still goes to day 1, as 31 December 2999 shows. Going to day 1 also avoids dates that do not
// exist: a year after 29 February 2000 comes 1 February 2001.
TEST(CalendarDates, StepsGoToTheFirstDayAndStopAtTheEnds) {
    const struct {
        Date (*step)(Date);
        Date from, to;
    } cases[] = {
        {MESINCR, DMYDATE(31, 12, 2026), DMYDATE(1, 1, 2027)},
        {MESDECR, DMYDATE(15, 1, 2027), DMYDATE(1, 12, 2026)},
        {MESINCR, DMYDATE(31, 1, 2027), DMYDATE(1, 2, 2027)},
        {ANYINCR, DMYDATE(29, 2, 2000), DMYDATE(1, 2, 2001)},
        {ANYDECR, DMYDATE(10, 6, 101), DMYDATE(1, 6, 100)},
        {MESINCR, DMYDATE(31, 12, 2999), DMYDATE(1, 12, 2999)},
        {ANYINCR, DMYDATE(1, 1, 2999), DMYDATE(1, 1, 2999)},
        {MESDECR, DMYDATE(1, 1, 100), DMYDATE(1, 1, 100)},
        {ANYDECR, DMYDATE(20, 12, 100), DMYDATE(1, 12, 100)},
    };
    for (const auto& c : cases) {
        // Labels a failure with year and month as one number, such as 202612.
        SCOPED_TRACE(YEAR(c.from) * 100 + MONTH(c.from));
        EXPECT_EQ(c.step(c.from), c.to);
    }
}

// Month name and year as the menu's calendar (anchor row 4, column 24) shows them.
std::string monthShown(const Frame& f) {
    // The name loses its padding, but the five columns of the year keep theirs: "Febrero 2027" has
    // one space, "Enero  100" two.
    return RTRIM(textAt(f, 4, 25, 10)) + textAt(f, 4, 51, 5);
}

TEST_F(CalendarTest, DrawsTheMonthFromTheMenuAnchor) {
    start({.start = {2027, 2, 10, 12, 0, 0}});
    fillBackground();
    const Screen before = Console::get().screen;
    bool checked = false;
    hd->check([&](const Frame& f) {
        checked = true;
        EXPECT_EQ(textAt(f, 3, 21, 1), "\xDA");
        EXPECT_EQ(f.screen->at(21, 58).ch, 217);
        EXPECT_EQ(textAt(f, 3, 34, 12), " Calendario ");
        EXPECT_EQ(attrAt(f, 3, 35), 0x1F);
        EXPECT_EQ(monthShown(f), "Febrero 2027");
        EXPECT_EQ(textAt(f, 5, 24, 32), " L    M    M    J    V    S    D");
        EXPECT_EQ(textAt(f, 19, 24, 31), " A\xA4os: \x18 \x19           Meses: \x1B \x1A");
        EXPECT_EQ(textAt(f, 20, 34, 13), "<ESC> - Salir");
        // 1 February 2027 is a Monday: four full weeks.
        EXPECT_EQ(textAt(f, 7, 24, 32), " 1    2    3    4    5    6    7");
        EXPECT_EQ(textAt(f, 13, 24, 32), "22   23   24   25   26   27   28");
        // Weeks stand on every second row from 7, so row 15 would be a fifth week.
        EXPECT_EQ(textAt(f, 15, 24, 2), "  ");
        EXPECT_EQ(attrAt(f, 7, 25), 0x7F);
        EXPECT_FALSE(f.cursorVisible);
    });
    hd->key(K_ESC);
    CALENDARIO(4, 24);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Console::get().screen, before);
    EXPECT_EQ(SETCURSOR(), 1);
}

TEST_F(CalendarTest, SundayFirstMonthUsesSixWeekRows) {
    start({.start = {2026, 11, 30, 12, 0, 0}});
    std::vector<std::string> rows;
    // 1 November 2026 is a Sunday, so the first row holds only day 1, the next four reach 29, and
    // 30 needs a sixth row.
    hd->check([&](const Frame& f) {
        for (int r = 7; r <= 17; r += 2) rows.push_back(textAt(f, r, 24, 32));
    });
    hd->key(K_ESC);
    CALENDARIO(4, 24);
    const std::vector<std::string> expected = {
        std::string(30, ' ') + " 1",        " 2    3    4    5    6    7    8",
        " 9   10   11   12   13   14   15", "16   17   18   19   20   21   22",
        "23   24   25   26   27   28   29", "30" + std::string(30, ' '),
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(CalendarTest, ArrowsStepMonthsAndYearsAndClicksRedraw) {
    start({.start = {2027, 1, 31, 12, 0, 0}});
    std::vector<std::string> seen;
    // Each call queues one more check, so seen follows the order of the keys around it.
    auto note = [&] { hd->check([&](const Frame& f) { seen.push_back(monthShown(f)); }); };
    note();
    hd->key(K_RIGHT);  // from 31 January: February, ended by its day 28
    note();
    std::string afterLastWeek;
    // January 2027 starts on a Friday and has days 25 to 31 on this row; February must wipe them.
    hd->check([&](const Frame& f) { afterLastWeek = textAt(f, 15, 24, 32); });
    hd->key(K_LEFT);
    hd->key(K_LEFT);
    note();
    hd->key(K_RIGHT);
    note();
    hd->key(K_UP);
    note();
    hd->key(K_DOWN);
    hd->key(K_DOWN);
    note();
    // Neither the click nor the x may change the month, so the last two entries are the same.
    hd->click(10, 30);
    hd->key('x');
    note();
    hd->key(K_ESC);
    CALENDARIO(4, 24);
    const std::vector<std::string> expected = {
        "Enero 2027", "Febrero 2027", "Diciembre 2026", "Enero 2027",
        "Enero 2028", "Enero 2026",   "Enero 2026",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(afterLastWeek, std::string(32, ' '));
    // No step here leaves the range, and an unknown key makes no sound.
    EXPECT_TRUE(hd->tones().empty());
}

TEST_F(CalendarTest, StepsPastTheEndsOfTheRangeAreRefused) {
    const struct {
        WallTime start;
        int key;
        const char* shown;
    } cases[] = {
        {{2999, 12, 15, 12, 0, 0}, K_RIGHT, "Diciembre 2999"},
        {{2999, 3, 15, 12, 0, 0}, K_UP, "Marzo 2999"},
        {{100, 1, 15, 12, 0, 0}, K_LEFT, "Enero  100"},
        {{100, 7, 15, 12, 0, 0}, K_DOWN, "Julio  100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        start({.start = c.start});
        std::string shown;
        hd->key(c.key);
        hd->key(c.key);  // a second time from the first day of the month
        hd->check([&](const Frame& f) { shown = monthShown(f); });
        hd->key(K_ESC);
        CALENDARIO(4, 24);
        EXPECT_EQ(shown, c.shown);
        // One tone for each refused press. ASSERT stops the test before the elements are read if
        // there are fewer.
        ASSERT_EQ(hd->tones().size(), 2u);
        EXPECT_EQ(hd->tones()[0].first, 125);
        EXPECT_NEAR(hd->tones()[0].second, 2 / 18.2, 1e-9);
    }
}

}  // namespace
}  // namespace dorvan
