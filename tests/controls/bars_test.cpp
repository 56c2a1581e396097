#include "../support/headless_fixture.hpp"
#include "controls/scrollbar.hpp"
#include "controls/timebar.hpp"

namespace dorvan {
namespace {

class BarsTest : public PatternTest {};

int filled(const Screen& s) {
    int n = 0;
    for (int c = 14; c <= 64; ++c) {
        if (s.at(11, c).ch == 219) {
            EXPECT_EQ(s.at(11, c).attr, A_WW);
            ++n;
        } else {
            EXPECT_EQ(s.at(11, c), (Cell{' ', A_WN})) << c;
        }
    }
    return n;
}

TEST_F(BarsTest, TimeBarWindowAndSteps) {
    TIMEBAR(9, 12, 100, 1, "Exportando");
    const Screen& s = live();
    EXPECT_EQ(chAt(s, 9, 12), 218);
    EXPECT_EQ(chAt(s, 13, 66), 217);
    EXPECT_TRUE(untouched(s, 9, 67));
    EXPECT_EQ(textAt(s, 10, 14, 2), "0%");
    EXPECT_EQ(textAt(s, 10, 64, 1), "%");
    EXPECT_EQ(textAt(s, 10, 61, 1), "1");
    EXPECT_EQ(SETCURSOR(), 0);
    EXPECT_EQ(filled(s), 1);
    struct Step {
        int current, cells;
        const char* shown;
    };
    for (Step st : {Step{2, 2, "2"}, Step{3, 2, "3"}, Step{99, 50, "99"}}) {
        TIMEBAR(9, 12, 100, st.current, "Exportando");
        EXPECT_EQ(filled(s), st.cells) << st.current;
        EXPECT_EQ(textAt(s, 10, 61, static_cast<int>(strlen(st.shown))), st.shown);
    }
    EXPECT_DOUBLE_EQ(hd->now(), 0);
    TIMEBAR(9, 12, 100, 100, "Exportando");
    EXPECT_EQ(filled(s), 51);
    EXPECT_EQ(textAt(s, 10, 61, 4), "100%");
    EXPECT_NEAR(hd->now(), 1.0, 1e-9);  // the closing pause
    EXPECT_EQ(SETCURSOR(), 1);
}

TEST_F(BarsTest, TimeBarOneStepJobAndNoTotal) {
    TIMEBAR(9, 12, 1, 1, "Imprimiendo");
    EXPECT_EQ(filled(live()), 51);
    EXPECT_EQ(textAt(live(), 10, 61, 3), "100");
    EXPECT_NEAR(hd->now(), 1.0, 1e-9);
    start();
    TIMEBAR(9, 12, 0, 1, "Imprimiendo");
    EXPECT_EQ(filled(live()), 1);
    EXPECT_EQ(textAt(live(), 10, 61, 2), "0 ");
}

TEST_F(BarsTest, TimeBarWithIdleWaitsAndTakesAKey) {
    int n = 0;
    hd->after(0.02).key('x');
    TIMEBAR(9, 12, 10, 1, "T", [&] { ++n; });
    EXPECT_GE(n, 1);
    EXPECT_NEAR(hd->now(), 0.02, 1e-9);
    EXPECT_EQ(INKEY(), 0);
    TIMEBAR(9, 12, 10, 2, "T", [&] { ++n; });
    EXPECT_NEAR(hd->now(), 0.12, 1e-9);  // no input: the whole tenth
}

TEST_F(BarsTest, ScrollBarMarkerRows) {
    struct Case {
        double total, current;
        int row;
    };
    const Case cases[] = {
        {200, 1, 8},   {200, 100, 10}, {200, 200, 16}, {100, 33, 8},   {100, 34, 9},  {100, 44, 9},
        {100, 45, 10}, {100, 55, 10},  {100, 56, 11},  {100, 67, 12},  {100, 78, 13}, {100, 88, 13},
        {100, 89, 14}, {100, 90, 14},  {100, 91, 16},  {100, 150, 16}, {0, 5, 8},     {7, 0, 8},
    };
    for (const Case& c : cases) {
        SCRBARRA(c.total, c.current);
        const Screen& s = live();
        EXPECT_EQ(chAt(s, 7, 72), 30);
        EXPECT_EQ(chAt(s, 17, 72), 31);
        for (int r = 7; r <= 17; ++r) EXPECT_EQ(attrAt(s, r, 72), A_WW);
        for (int r = 8; r <= 16; ++r)
            EXPECT_EQ(chAt(s, r, 72), r == c.row ? 8 : 176)
                << c.current << "/" << c.total << " row " << r;
        EXPECT_TRUE(untouched(s, 12, 71));
        EXPECT_TRUE(untouched(s, 12, 73));
    }
    EXPECT_EQ(SETCURSOR(), 0);
}

}  // namespace
}  // namespace dorvan
