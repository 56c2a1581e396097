// The wait sleeps until input or the next moment something must change, on
// the headless display's virtual clock: the clock's next second, a blink or
// timer asked for, the caller's time limit; and renders only what changed.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../support/headless_fixture.hpp"
#include "mouse/keywait.hpp"
#include "runtime/console/console.hpp"
#include "shell/shell.hpp"

namespace dorvan {
namespace {

class WaitDeadline : public HeadlessTest {
protected:
    std::vector<double> runs;  // virtual times at which the idle block ran
};

struct TickCase {
    const char* name;
    double startFraction;  // the wall clock's second began this long before now 0
    std::vector<double> expected;
};

class ClockTick : public WaitDeadline, public ::testing::WithParamInterface<TickCase> {};

TEST_P(ClockTick, TheClockRunsOncePerSecondOnTheSecond) {
    const TickCase& c = GetParam();
    // Move the virtual clock to the fraction, then set the wall time there.
    if (c.startFraction > 0) {
        hd->idle(1 - c.startFraction);
        INKEY(1 - c.startFraction);
        hd->setTime({2026, 12, 22, 10, 0, 0});
    }
    const double t0 = hd->now();
    hd->after(3.5).key('x');
    EXPECT_EQ(MSKEYWAIT(0,
                        [&] {
                            runs.push_back(hd->now() - t0);
                            CRONO(0, 70);
                        }),
              'x');
    ASSERT_EQ(runs.size(), c.expected.size());
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], c.expected[i], 1e-9) << i;
    EXPECT_EQ(hd->shown().at(0, 77).ch, '3');  // 10:00:03
}

INSTANTIATE_TEST_SUITE_P(Fractions, ClockTick,
                         ::testing::Values(TickCase{"OnTheSecond", 0, {0, 1, 2, 3}},
                                           TickCase{"MidSecond", 0.75, {0, 1, 2, 3}}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(WaitDeadline, ATickSendsOnlyTheClockCellsThatChanged) {
    std::vector<Frame> frames;
    hd->after(1.5).check([&](const Frame& f) { frames.push_back(f); });
    hd->after(1.0).check([&](const Frame& f) { frames.push_back(f); }).key('x');
    const int before = hd->presents();
    MSKEYWAIT(0, [] { CRONO(0, 70); });
    ASSERT_EQ(frames.size(), 2u);
    for (const Frame& f : frames) {
        EXPECT_EQ(f.changedTop, 0);
        EXPECT_EQ(f.changedBottom, 0);
        EXPECT_EQ(f.changedLeft, 77);  // 10:00:01 to 10:00:02: one digit
        EXPECT_EQ(f.changedRight, 77);
    }
    // The first frame and one per second, nothing in between.
    EXPECT_EQ(hd->presents() - before, 4);
}

TEST_F(WaitDeadline, ABlinkOrTimerAskedForWakesTheWaitThen) {
    hd->after(1.0).key('x');
    EXPECT_EQ(MSKEYWAIT(0,
                        [&] {
                            runs.push_back(hd->now());
                            WAKEWITHIN(0.3);
                        }),
              'x');
    const std::vector<double> expected = {0, 0.3, 0.6, 0.9};
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) EXPECT_NEAR(runs[i], expected[i], 1e-9);
}

TEST_F(WaitDeadline, TheEarliestRequestAndTheTimeLimitWin) {
    // A timer at 0.4 before the clock's second; the caller's limit at 0.7.
    EXPECT_EQ(MSKEYWAIT(0.7,
                        [&] {
                            runs.push_back(hd->now());
                            WAKEONTICK();
                            WAKEWITHIN(0.4);
                        }),
              0);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NEAR(runs[1], 0.4, 1e-9);
    EXPECT_NEAR(hd->now(), 0.7, 1e-9);
}

TEST_F(WaitDeadline, InputBeforeTheDeadlineEndsTheWaitAtOnce) {
    hd->after(0.25).key('k');
    EXPECT_EQ(MSKEYWAIT(0,
                        [&] {
                            runs.push_back(hd->now());
                            CRONO(0, 70);
                        }),
              'k');
    EXPECT_NEAR(hd->now(), 0.25, 1e-9);
    EXPECT_EQ(runs.size(), 1u);
    // A click comes first in the same way.
    hd->after(0.1).click(3, 3);
    EXPECT_EQ(MSKEYWAIT(0, [] { CRONO(0, 70); }), 0);
    EXPECT_NEAR(hd->now(), 0.35, 1e-9);
}

TEST_F(WaitDeadline, WithNothingAskedTheWaitSleepsUntilInput) {
    hd->after(40).key('z');
    EXPECT_EQ(MSKEYWAIT(0, [&] { runs.push_back(hd->now()); }), 'z');
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_NEAR(hd->now(), 40, 1e-9);
}

TEST_F(WaitDeadline, RequestsAreSpentByTheWaitTheyWereFor) {
    WAKEWITHIN(0.2);
    hd->after(5).key('a');
    WAITINPUTUNTIL(-1);
    EXPECT_NEAR(hd->now(), 0.2, 1e-9);
    WAITINPUTUNTIL(-1);  // nothing asked any more: up to the key
    EXPECT_NEAR(hd->now(), 5.0, 1e-9);
    EXPECT_EQ(INKEY(), 'a');
}

TEST_F(WaitDeadline, UnchangedScreensAreNotRenderedAgain) {
    int at05 = -1, at19 = -1;
    hd->after(0.5).check([&](const Frame&) { at05 = hd->presents(); });
    hd->after(1.4).check([&](const Frame&) { at19 = hd->presents(); }).key('q');
    // Rewrites the same text ten times a second.
    int runs = 0;
    MSKEYWAIT(0, [&] {
        DEVPOS(5, 5);
        DEVOUT("igual", "W+/B");
        WAKEWITHIN(0.1);
        ++runs;
    });
    EXPECT_GE(runs, 19);
    EXPECT_GT(at05, 0);
    EXPECT_EQ(at19, at05);
}

TEST_F(WaitDeadline, SecondsToTickReachesTheNextWholeSecond) {
    hd->setTime({2026, 12, 22, 23, 59, 58});
    hd->idle(0.3);
    INKEY(0.3);
    const double left = SECONDSTOTICK();
    EXPECT_NEAR(left, 0.7, 1e-9);
    EXPECT_EQ(INKEY(left), 0);
    EXPECT_EQ(TIME(), "23:59:59");
    EXPECT_NEAR(SECONDSTOTICK(), 1.0, 1e-9);
}

}  // namespace
}  // namespace dorvan
