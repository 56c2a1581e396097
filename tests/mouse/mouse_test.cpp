#include "mouse/mouse.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "mouse/keywait.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"

namespace dorvan {
namespace {

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void start(HeadlessDisplay::Options o = {}) {
        auto d = std::make_unique<HeadlessDisplay>(o);
        hd = d.get();
        Console::get().attach(std::move(d));
    }
    MouseDriver& drv() { return Console::get().mouse; }
    HeadlessDisplay* hd = nullptr;
};

TEST_F(MouseTest, DriverServices) {
    drv().x = 171;
    drv().y = 107;
    EXPECT_EQ(MSROW(), 13);
    EXPECT_EQ(MSCOL(), 21);
    MSUPDATE();  // shown, at the corner of the same cell
    EXPECT_EQ(drv().x, 168);
    EXPECT_EQ(drv().y, 104);
    EXPECT_EQ(drv().hideCount, 0);

    MSMOUSEON();  // never above 0
    EXPECT_EQ(drv().hideCount, 0);
    MSMOUSEOFF();
    MSMOUSEOFF();
    MSMOUSEON();
    EXPECT_EQ(drv().hideCount, -1);

    MSSAY(3.7, 70.2);
    EXPECT_EQ(drv().x, 560);
    EXPECT_EQ(drv().y, 24);

    EXPECT_TRUE(MSISMOUSE());  // reset: hidden and centred
    EXPECT_EQ(drv().hideCount, -1);
    EXPECT_EQ(MSROW(), 12);
    EXPECT_EQ(MSCOL(), 40);

    drv().buttons = 6;
    EXPECT_EQ(MSSTATUS(), 6);
    drv().leftPresses = 3;
    EXPECT_TRUE(MSCLICKLEF());
    EXPECT_FALSE(MSCLICKLEF());
}

TEST_F(MouseTest, WithoutADriverNothingHappens) {
    start({.mouse = false});
    const MouseDriver before = drv();
    drv().leftPresses = 2;
    EXPECT_FALSE(MSISMOUSE());
    MSMOUSEON();
    MSUPDATE();
    MSSAY(1, 1);
    EXPECT_FALSE(MSCLICKLEF());
    EXPECT_EQ(drv().hideCount, before.hideCount);
    EXPECT_EQ(drv().x, before.x);
    EXPECT_EQ(drv().leftPresses, 2);
    EXPECT_EQ(MSROW(), 0);
    EXPECT_EQ(MSSTATUS(), 0);
    // The wait sees keys and time-outs only.
    hd->click(5, 5).key('k');
    EXPECT_EQ(MSKEYWAIT(), 'k');
    EXPECT_EQ(MSKEYWAIT(0.2), 0);
}

// The pointer cell is drawn only once the terminal has said where the mouse
// is: before that the driver's centre is a guess that would hide a character.
TEST_F(MouseTest, PointerShownInTheFrameOnceTheTerminalReportedIt) {
    std::vector<std::pair<int, int>> seen;
    auto note = [&](const Frame& f) { seen.push_back({f.pointerRow, f.pointerCol}); };
    hd->check(note).move(13, 21).check(note).key('a');
    hd->check(note).key('b');
    EXPECT_EQ(MSKEYWAIT(), 'a');
    MSMOUSEOFF();
    EXPECT_EQ(MSKEYWAIT(), 'b');
    const std::vector<std::pair<int, int>> want = {{-1, -1}, {13, 21}, {13, 21}};
    EXPECT_EQ(seen, want);
    // Hidden by the driver's count, the reported pointer is not drawn.
    hd->check(note).key('c');
    MSMOUSEOFF();
    EXPECT_EQ(INKEY(0), 'c');
    EXPECT_EQ(seen.back(), std::make_pair(-1, -1));
    EXPECT_TRUE(hd->scriptDone());
}

TEST_F(MouseTest, ClickReturnsZeroOnceAndIsConsumed) {
    hd->click(3, 4).key('b');
    EXPECT_EQ(MSKEYWAIT(), 0);
    EXPECT_EQ(MSROW(), 3);
    EXPECT_EQ(MSCOL(), 4);
    EXPECT_EQ(MSKEYWAIT(), 'b');
}

TEST_F(MouseTest, KeyAndClickAtOnceKeyFirst) {
    for (bool clickFirst : {false, true}) {
        start();
        if (clickFirst)
            hd->click(2, 2).after(0).key('x');
        else
            hd->key('x').after(0).click(2, 2);
        hd->after(10).key('z');
        EXPECT_EQ(MSKEYWAIT(), 'x') << clickFirst;
        const double t = hd->now();
        EXPECT_EQ(MSKEYWAIT(), 0) << clickFirst;
        EXPECT_DOUBLE_EQ(hd->now(), t);  // at once
        EXPECT_EQ(MSKEYWAIT(), 'z');
    }
}

TEST_F(MouseTest, PressWhileBusyIsReportedByTheNextWait) {
    drv().leftPresses = 1;
    int idle = 0;
    EXPECT_EQ(MSKEYWAIT(0, [&] { ++idle; }), 0);
    EXPECT_EQ(idle, 0);
    EXPECT_DOUBLE_EQ(hd->now(), 0);
}

TEST_F(MouseTest, OnlyTheLeftButtonEndsTheWait) {
    int status = -1;
    hd->press(5, 5, 2).after(0.2).check([&](const Frame&) { status = MSSTATUS(); }).key('q');
    EXPECT_EQ(MSKEYWAIT(), 'q');
    EXPECT_EQ(status, 2);
}

TEST_F(MouseTest, TimeLimitOnTheVirtualClock) {
    int idle = 0;
    hd->after(5).key('k');
    EXPECT_EQ(MSKEYWAIT(0.1, [&] { ++idle; }), 0);
    EXPECT_GE(hd->now(), 0.1 - 1e-9);
    EXPECT_LT(hd->now(), 0.1 + 1e-6);  // the last pass waits only what is left
    EXPECT_GE(idle, 1);
    // The idle block runs again only when it asked to.
    idle = 0;
    EXPECT_EQ(MSKEYWAIT(1.0, [&] { ++idle; }), 0);
    EXPECT_EQ(idle, 1);
    idle = 0;
    EXPECT_EQ(MSKEYWAIT(1.0, [&] { ++idle, WAKEWITHIN(0.1); }), 0);
    EXPECT_GE(idle, 10);
    EXPECT_LE(idle, 11);
    EXPECT_EQ(MSKEYWAIT(), 'k');
}

TEST_F(MouseTest, InputAlreadyWaitingSkipsTheIdleBlock) {
    KEYBOARDPUT('w');
    int idle = 0;
    EXPECT_EQ(MSKEYWAIT(0.1, [&] { ++idle; }), 'w');
    EXPECT_EQ(idle, 0);
}

TEST_F(MouseTest, SetKeyBlockRunsForTheKey) {
    int runs = 0;
    SETKEY('s', [&] { ++runs; });
    hd->keys({'a', 's'});
    EXPECT_EQ(MSKEYWAIT(), 'a');
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(MSKEYWAIT(), 's');
    EXPECT_EQ(runs, 1);
}

TEST_F(MouseTest, ATapsReleaseWaitsUntilTheClickIsRead) {
    // Press and release in one report burst, as a terminal sends a tap.
    hd->click(3, 4).after(1).key('k');
    EXPECT_EQ(MSKEYWAIT(), 0);
    EXPECT_EQ(MSSTATUS(), 1);  // still down for the caller reading the click
    EXPECT_EQ(MSKEYWAIT(), 'k');
    EXPECT_EQ(MSSTATUS(), 0);
}

}  // namespace
}  // namespace dorvan
