#include "controls/buttonbar.hpp"

#include "harness.hpp"
#include "mouse/mouse.hpp"

namespace dorvan {
namespace {

// Three buttons on row 20; " ^Uno " covers columns 10-14 (visible) and its
// hit area 10-16.
const std::vector<ButtonRecord> kBar = {
    {20, 10, " ^Uno ", "Primero"},
    {20, 20, " ^Dos ", "Segundo"},
    {20, 30, " ^Tres ", "Tercero"},
};

std::vector<ButtonRecord> bar(int n) {
    std::vector<ButtonRecord> b;
    for (int i = 0; i < n; ++i)
        b.push_back({20, 2 + 10 * i, std::string(" ^") + char('1' + i) + " ", std::nullopt});
    return b;
}

// The button whose face shows focused (entry 4 of kViewer), 0 when none.
int focusedOf(const Screen& s, const std::vector<ButtonRecord>& b) {
    int found = 0;
    for (size_t i = 0; i < b.size(); ++i)
        if (attrAt(s, b[i].row, b[i].col) == A_WR) found = found ? -1 : static_cast<int>(i) + 1;
    return found;
}

class ButtonBarTest : public ControlsTest {
protected:
    // Records which button shows focused at the next wait.
    void seeFocus(std::vector<int>& out, const std::vector<ButtonRecord>& b = kBar) {
        hd->check([&out, &b](const Frame& f) { out.push_back(focusedOf(*f.screen, b)); });
    }
};

TEST_F(ButtonBarTest, KeysMoveTheFocusAndWrap) {
    std::vector<int> seen;
    seeFocus(seen);
    hd->key(K_LEFT);
    seeFocus(seen);
    hd->key(K_DOWN);
    seeFocus(seen);
    hd->key(K_RIGHT);
    seeFocus(seen);
    hd->key(K_UP);
    seeFocus(seen);
    hd->key(K_ENTER);
    EXPECT_EQ(MNUBUTTON(kBar, kViewer), 1);
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 1, 2, 1}));
    EXPECT_EQ(ButtonBarState::get().nLastButton, 1);
    EXPECT_TRUE(hd->tones().empty());
}

TEST_F(ButtonBarTest, EscReturnsZeroAndTheNextBarStartsOnTheFirst) {
    std::vector<int> seen;
    hd->keys({K_RIGHT, K_RIGHT, K_ESC});
    EXPECT_EQ(MNUBUTTON(kBar, kViewer), 0);
    EXPECT_EQ(ButtonBarState::get().nLastButton, 0);
    seeFocus(seen);
    hd->key(K_ENTER);
    EXPECT_EQ(MNUBUTTON(kBar, kViewer), 1);
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST_F(ButtonBarTest, HotKeysActivateAndOthersSoundTheTone) {
    struct Case {
        int key;
        int result;
    };
    for (Case c : {Case{'d', 2}, Case{'T', 3}, Case{276, 3}, Case{294 /* Alt+L */, 0}}) {
        start();
        hd->key(c.key);
        if (c.result == 0) hd->key(K_ESC);
        EXPECT_EQ(MNUBUTTON(kBar, kViewer), c.result) << c.key;
        EXPECT_EQ(hd->tones().size(), c.result == 0 ? 1u : 0u) << c.key;
        if (c.result == 0) {
            EXPECT_DOUBLE_EQ(hd->tones()[0].first, 125);
            EXPECT_DOUBLE_EQ(hd->tones()[0].second, 2 / 18.2);
        }
    }
}

TEST_F(ButtonBarTest, ClicksHitTheLabelWithItsMarker) {
    // Row below, the gap between buttons, then the second of the two extra
    // columns of button 2 (20 + 6).
    hd->click(21, 12).click(20, 17).click(20, 19).click(20, 26);
    EXPECT_EQ(MNUBUTTON(kBar, kViewer), 2);
    EXPECT_TRUE(hd->scriptDone());
    EXPECT_TRUE(hd->tones().empty());
}

TEST_F(ButtonBarTest, FocusIsRememberedAcrossBarsOfDifferentSizes) {
    hd->key('5');
    EXPECT_EQ(MNUBUTTON(bar(7), kViewer), 5);
    std::vector<int> seen;
    const auto seven = bar(7), two = bar(2);
    seeFocus(seen, seven);
    hd->key(K_ENTER);
    EXPECT_EQ(MNUBUTTON(seven, kViewer), 5);
    seeFocus(seen, two);
    hd->key(K_ENTER);
    EXPECT_EQ(MNUBUTTON(two, kViewer), 1);
    seeFocus(seen, seven);
    hd->key(K_ENTER);
    EXPECT_EQ(MNUBUTTON(seven, kViewer), 1);
    EXPECT_EQ(seen, (std::vector<int>{5, 1, 1}));
}

TEST_F(ButtonBarTest, OneButtonKeepsTheFocusOnEveryCursorKey) {
    hd->keys({K_UP, K_DOWN, K_LEFT, K_RIGHT, K_ENTER});
    EXPECT_EQ(MNUBUTTON(bar(1), kViewer), 1);
    EXPECT_TRUE(hd->tones().empty());
}

TEST_F(ButtonBarTest, MessageLineFollowsTheFocus) {
    std::vector<std::string> lines;
    auto see = [&] {
        hd->check([&](const Frame& f) {
            lines.push_back(textAt(*f.screen, 24, 0, 80));
            EXPECT_EQ(attrAt(*f.screen, 24, 0), A_WR);
            EXPECT_EQ(attrAt(*f.screen, 24, 79), A_WR);
        });
    };
    see();
    hd->key(K_RIGHT);
    see();
    hd->key(K_ENTER);
    EXPECT_EQ(MNUBUTTON(kBar, kViewer), 2);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], PADC("Primero", 80));
    EXPECT_EQ(lines[1], PADC("Segundo", 80));
    EXPECT_EQ(textAt(live(), 24, 0, 80), PADC("Segundo", 80));
}

TEST_F(ButtonBarTest, BarWithoutMessagesNeverWritesRow24) {
    hd->keys({K_RIGHT, 'z', K_ENTER});
    EXPECT_EQ(MNUBUTTON(bar(3), kViewer), 2);
    for (int c = 0; c < 80; ++c) ASSERT_TRUE(untouched(live(), 24, c)) << c;
}

TEST_F(ButtonBarTest, Look2UsesItsOwnPalette) {
    start({}, 2);
    bool seen = false;
    hd->check([&](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(attrAt(s, 20, 10), A_WR);   // focused text
        EXPECT_EQ(attrAt(s, 20, 11), A_GRR);  // its hot character
        EXPECT_EQ(attrAt(s, 20, 20), A_NG);   // text at rest
        EXPECT_EQ(attrAt(s, 20, 21), A_WG);   // hot character at rest
        EXPECT_EQ(chAt(s, 20, 25), 220);      // shadow in "N/" + background of "W+/W"
        EXPECT_EQ(attrAt(s, 20, 25), A_NW);
        EXPECT_EQ(attrAt(s, 24, 0), A_WR);
        seen = true;
    });
    hd->key(K_ESC);
    EXPECT_EQ(MNUBUTTON(kBar, Palette{"GR+/B", "N/B", "GR+/B", "W/N", "W/N"}), 0);
    EXPECT_TRUE(seen);
}

TEST_F(ButtonBarTest, PressedAnimationAfterThePointerIsHidden) {
    // Every way of activating button 2 shows it pressed (face one column to
    // the right, look 0) with the pointer hidden, then leaves it at rest.
    enum Way { Enter, Hot, Click };
    for (Way way : {Enter, Hot, Click}) {
        start();
        if (way == Enter) hd->keys({K_RIGHT, K_ENTER});
        if (way == Hot) hd->key('D');
        if (way == Click) hd->click(20, 22);
        bool pressed = false;
        hd->after(0.1).check([&](const Frame& f) {
            EXPECT_EQ(f.pointerRow, -1);
            EXPECT_EQ(textAt(*f.screen, 20, 21, 5), " Dos ");
            EXPECT_EQ(chAt(*f.screen, 20, 20), 203);
            EXPECT_EQ(attrAt(*f.screen, 20, 22), A_GRR);
            pressed = true;
        });
        const std::string cColor = SETCOLOR();
        EXPECT_EQ(MNUBUTTON(kBar, kViewer), 2) << way;
        EXPECT_TRUE(pressed) << way;
        EXPECT_EQ(textAt(live(), 20, 20, 5), " Dos ");
        EXPECT_EQ(attrAt(live(), 20, 20), A_WW);
        EXPECT_EQ(focusedOf(live(), kBar), 0);
        EXPECT_EQ(SETCURSOR(), 1);
        EXPECT_EQ(SETCOLOR(), cColor);
    }
}

TEST_F(ButtonBarTest, IdleBlockRunsWhileWaiting) {
    // As often as it asks to, and once when it asks for nothing.
    int n = 0;
    hd->after(1.0).key(K_ENTER);
    EXPECT_EQ(MNUBUTTON(kBar, kViewer, [&] { ++n, WAKEWITHIN(0.2); }), 1);
    EXPECT_GE(n, 5);
    EXPECT_LE(n, 6);
    n = 0;
    hd->after(1.0).key(K_ENTER);
    EXPECT_EQ(MNUBUTTON(kBar, kViewer, [&] { ++n; }), 1);
    EXPECT_EQ(n, 1);
}

TEST_F(ButtonBarTest, CursorHiddenWhileWaiting) {
    bool seen = false;
    hd->check([&](const Frame& f) {
        EXPECT_FALSE(f.cursorVisible);
        seen = true;
    });
    hd->key(K_ESC);
    MNUBUTTON(kBar, kViewer);
    EXPECT_TRUE(seen);
    EXPECT_EQ(SETCURSOR(), 1);
}

}  // namespace
}  // namespace dorvan
