#include <vector>

#include "../support/headless_fixture.hpp"
#include "reference/reference.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

using ColorTableTest = PatternTest;

constexpr int kTop = 3, kLeft = 10;  // as the menu calls it

// Indices 1-16 in the table's order: N B G BG R RB GR W, then the bright
// and blinking halves; the "*" background sets bit 7.
int cellAttr(int nFg, int nBg) {
    return (nFg - 1) | (((nBg - 1) & 7) << 4) | (nBg > 8 ? 0x80 : 0);
}
int bracketAttr(int nBg) {
    return (nBg >= 11 ? 0x00 : 0x0F) | (cellAttr(1, nBg) & 0xF0);
}

const char* const kFgName[17] = {"",   "N",  "B",  "G",   "BG", "R",   "RB",  "GR", "W",
                                 "N+", "B+", "G+", "BG+", "R+", "RB+", "GR+", "W+"};
const char* const kBgName[17] = {"",   "N",  "B",  "G",   "BG", "R",   "RB",  "GR", "W",
                                 "N*", "B*", "G*", "BG*", "R*", "RB*", "GR*", "W*"};

std::string statusText(int nFg, int nBg) {
    return PADC(
        CP850("« Selección Actual de Color = ") + kFgName[nFg] + "/" + kBgName[nBg] + CP850(" »"),
        48);
}

// The grid shows every cell in its colour, the cursor on (nFg, nBg) alone.
void expectGrid(const Screen& s, int nFg, int nBg) {
    for (int i = 1; i <= 16; ++i)
        for (int j = 1; j <= 16; ++j) {
            const int r = kTop + i, c = kLeft + 3 * j;
            const bool cursor = i == nFg && j == nBg;
            ASSERT_EQ(textAt(s, r, c, 3), cursor ? "[x]" : " x ") << i << "," << j;
            ASSERT_EQ(attrAt(s, r, c + 1), cellAttr(i, j)) << i << "," << j;
            const int side = cursor ? bracketAttr(j) : cellAttr(i, j);
            ASSERT_EQ(attrAt(s, r, c), side) << i << "," << j;
            ASSERT_EQ(attrAt(s, r, c + 2), side) << i << "," << j;
        }
}

TEST_F(ColorTableTest, DrawsTheWindowTheGridAndTheCursorAtRest) {
    bool seen = false;
    hd->check([&](const Frame& f) {
        seen = true;
        const Screen& s = *f.screen;
        EXPECT_EQ(textAt(s, 24, 0, 80),
                  PADC("Teclas de Flecha para moverse, y <Return> para Salir", 80));
        EXPECT_TRUE(runAttr(s, 24, 0, 80, A_WN));
        EXPECT_EQ(s.at(3, 12).ch, 218);
        EXPECT_EQ(s.at(21, 61).ch, 217);
        EXPECT_EQ(textAt(s, 3, 33, 9), " COLORES ");
        EXPECT_TRUE(runAttr(s, 3, 33, 9, A_WR));
        expectGrid(s, 16, 16);
        EXPECT_EQ(attrAt(s, 19, 58), 0xF0);  // "N/W*"
        // No status line before the first key.
        EXPECT_EQ(textAt(s, 20, 13, 48), std::string(48, ' '));
        EXPECT_TRUE(untouched(s, 22, 12));
        EXPECT_TRUE(untouched(s, 10, 11));
        EXPECT_TRUE(f.blink);
        EXPECT_FALSE(f.cursorVisible);
    });
    hd->key(K_ENTER);
    EXPECT_EQ(SETUPCOLOR(kTop, kLeft), "W+/W*");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(hd->tones().empty());
}

TEST_F(ColorTableTest, GivesBackTheScreenCursorAndColour) {
    SETCOLOR("GR+/B");
    SETPOS(7, 33);
    const std::string cColour = SETCOLOR();
    const Screen before = Console::get().screen;
    hd->keys({K_LEFT, K_UP, K_UP, K_ENTER});
    EXPECT_EQ(SETUPCOLOR(kTop, kLeft), "RB+/GR*");
    EXPECT_EQ(Console::get().screen, before);
    EXPECT_EQ(ROW(), 7);
    EXPECT_EQ(COL(), 33);
    EXPECT_EQ(SETCOLOR(), cColour);
    EXPECT_EQ(SETCURSOR(), 1);
    EXPECT_TRUE(SETBLINK());
}

// Walks left along the bottom row: the brackets are black on the bright
// backgrounds (11 to 16) and bright white from "B*" leftwards.
TEST_F(ColorTableTest, LeftWalkRedrawsTheStatusAndTheBrackets) {
    std::vector<int> brackets;
    for (int n = 1; n <= 15; ++n) {
        hd->key(K_LEFT);
        const int nBg = 16 - n;
        hd->check([&brackets, nBg](const Frame& f) {
            SCOPED_TRACE(nBg);
            const Screen& s = *f.screen;
            expectGrid(s, 16, nBg);
            brackets.push_back(attrAt(s, 19, kLeft + 3 * nBg));
            EXPECT_EQ(textAt(s, 20, 13, 48), statusText(16, nBg));
            EXPECT_TRUE(runAttr(s, 20, 13, 48, cellAttr(16, nBg)));
        });
    }
    hd->key(K_ENTER);
    EXPECT_EQ(SETUPCOLOR(kTop, kLeft), "W+/N");
    // N/GR*, N/RB*, ..., N/G*, then W+/B*, W+/N*, W+/W, ..., W+/N.
    EXPECT_EQ(brackets, (std::vector<int>{0xE0, 0xD0, 0xC0, 0xB0, 0xA0, 0x9F, 0x8F, 0x7F, 0x6F,
                                          0x5F, 0x4F, 0x3F, 0x2F, 0x1F, 0x0F}));
    EXPECT_TRUE(hd->tones().empty());
}

// Keys past an edge sound the tone and change nothing; any other key
// shows the status line of the cell where the cursor stands.
TEST_F(ColorTableTest, EdgesRefuseAndOtherKeysRedrawInPlace) {
    std::vector<std::string> status;
    auto seeStatus = [&] {
        hd->check([&status](const Frame& f) { status.push_back(textAt(*f.screen, 20, 13, 48)); });
    };
    hd->key(K_RIGHT);
    seeStatus();
    hd->key(K_DOWN);
    hd->check([](const Frame& f) { expectGrid(*f.screen, 16, 16); });
    hd->key('a');
    seeStatus();
    hd->check([](const Frame& f) {
        EXPECT_TRUE(runAttr(*f.screen, 20, 13, 48, cellAttr(16, 16)));
        expectGrid(*f.screen, 16, 16);
    });
    for (int n = 0; n < 15; ++n) hd->key(K_UP);
    seeStatus();
    hd->key(K_UP);
    for (int n = 0; n < 15; ++n) hd->key(K_LEFT);
    hd->key(K_LEFT);
    hd->check([](const Frame& f) { expectGrid(*f.screen, 1, 1); });
    hd->key(K_ENTER);
    EXPECT_EQ(SETUPCOLOR(kTop, kLeft), "N/N");
    EXPECT_EQ(status, (std::vector<std::string>{std::string(48, ' '), statusText(16, 16),
                                                statusText(1, 16)}));
    ASSERT_EQ(hd->tones().size(), 4u);
    for (const auto& t : hd->tones()) EXPECT_EQ(t.first, 125);
}

TEST_F(ColorTableTest, RefusesCoordinatesOffTheScreen) {
    struct Case {
        int nTop, nLeft;
        bool accepted;
    };
    for (Case k :
         {Case{3, 10, true}, Case{6, 10, true}, Case{3, 28, true}, Case{0, 0, true},
          Case{7, 10, false}, Case{3, 29, false}, Case{-1, 10, false}, Case{3, -1, false}}) {
        SCOPED_TRACE(testing::Message() << k.nTop << "," << k.nLeft);
        start();
        SETPOS(5, 7);
        const Screen before = Console::get().screen;
        if (k.accepted) hd->key(K_ENTER);
        const std::optional<std::string> cResult = SETUPCOLOR(k.nTop, k.nLeft);
        const Screen& s = Console::get().screen;
        if (k.accepted) {
            EXPECT_EQ(cResult, "W+/W*");
            EXPECT_EQ(s, before);
            continue;
        }
        EXPECT_FALSE(cResult.has_value());
        const std::string cMessage = CP850("Error coordenadas fuera de límites.");
        EXPECT_EQ(textAt(s, 6, 0, static_cast<int>(cMessage.size())), cMessage);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (r != 6) {
                    ASSERT_EQ(s.at(r, c), before.at(r, c)) << r << "," << c;
                }
        EXPECT_EQ(hd->presents(), 0);  // never waited
    }
}

// The menu's second colour table runs with blinking off: the same bytes,
// shown as bright backgrounds; blinking is on again afterwards.
TEST_F(ColorTableTest, BlinkModeIsTheCallersAndKeptAcrossTheCall) {
    for (bool lBlink : {true, false}) {
        SCOPED_TRACE(lBlink);
        start();
        std::vector<bool> modes;
        hd->check([&modes](const Frame& f) {
            modes.push_back(f.blink);
            expectGrid(*f.screen, 16, 16);
        });
        hd->key(K_LEFT);
        hd->check([&modes](const Frame& f) {
            modes.push_back(f.blink);
            EXPECT_EQ(attrAt(*f.screen, 20, 13), 0xEF);  // W+/GR*
        });
        hd->key(K_ENTER);
        SETBLINK(lBlink);
        SETUPCOLOR(kTop, kLeft);
        SETBLINK(true);
        EXPECT_EQ(modes, (std::vector<bool>{lBlink, lBlink}));
        EXPECT_TRUE(SETBLINK());
    }
}

}  // namespace
}  // namespace dorvan
