#include "../support/headless_fixture.hpp"
#include "reference/reference.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

using AsciiTest = PatternTest;

int glyphsLoaded(const GlyphSet& g) {
    int n = 0;
    for (bool b : g.loaded) n += b ? 1 : 0;
    return n;
}

TEST_F(AsciiTest, ShowsEveryCodeAtItsCellWithItsGlyph) {
    SETCOLOR("GR+/B");
    const std::string cColour = SETCOLOR();
    bool seen = false;
    hd->check([&](const Frame& f) {
        seen = true;
        const Screen& s = *f.screen;
        EXPECT_EQ(textAt(s, 0, 0, 80), PADC("TABLA ASCII", 80));
        EXPECT_TRUE(runAttr(s, 0, 0, 80, A_WR));
        // The corner entries, and the control codes shown as glyphs.
        struct Entry {
            int code, row, col;
        };
        for (Entry e : {Entry{1, 1, 2}, Entry{7, 1, 44}, Entry{10, 1, 65}, Entry{11, 1, 72},
                        Entry{12, 2, 2}, Entry{13, 2, 9}, Entry{200, 19, 9}, Entry{211, 20, 9},
                        Entry{253, 23, 72}, Entry{254, 24, 2}, Entry{255, 24, 9}}) {
            SCOPED_TRACE(e.code);
            EXPECT_EQ(textAt(s, e.row, e.col, 3), STRZERO(e.code, 3));
            EXPECT_EQ(s.at(e.row, e.col + 4).ch, e.code);
        }
        // Every code, by the layout's formula, in the table's colour.
        for (int k = 1; k <= 255; ++k) {
            const int r = (k - 1) / 11 + 1, c = 2 + 7 * ((k - 1) % 11);
            ASSERT_EQ(s.at(r, c + 4), (Cell{static_cast<uint8_t>(k), A_WW})) << k;
            ASSERT_EQ(textAt(s, r, c, 7), STRZERO(k, 3) + " " + CHR(k) + "  ");
        }
        EXPECT_EQ(textAt(s, 24, 0, 2), "  ");
        EXPECT_EQ(textAt(s, 24, 14, 17), std::string(17, ' '));
        const std::string cPrompt = CP850("« Pulse una tecla »");
        EXPECT_EQ(textAt(s, 24, 31, 19), cPrompt);
        EXPECT_TRUE(runAttr(s, 24, 31, 19, A_NW));
        EXPECT_TRUE(runAttr(s, 24, 50, 30, A_WW));
        EXPECT_FALSE(f.cursorVisible);
    });
    hd->key('x');
    ASCII(3);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(hd->scriptDone());
    EXPECT_EQ(INKEY(), 0);  // the key was used up
    EXPECT_EQ(SETCURSOR(), 1);
    EXPECT_EQ(SETCOLOR(), cColour);
}

// Standard glyphs while the table shows, the program's own afterwards on a
// VGA whatever the look; nothing on other screens.
TEST_F(AsciiTest, GlyphsAreStandardDuringAndLoadedAfter) {
    struct Case {
        bool vga;
        int look;
        int loadedAfter;
    };
    for (Case k : {Case{true, 0, 12}, Case{true, 1, 12}, Case{true, 3, 12}, Case{false, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "vga " << k.vga << " look " << k.look);
        start({.vga = k.vga}, k.look);
        if (k.look == 0 || k.look == 2) SCRREDEFIN();
        int during = -1;
        hd->check([&](const Frame& f) { during = glyphsLoaded(*f.glyphs); });
        hd->key(K_ESC);
        ASCII(3);
        EXPECT_EQ(during, 0);
        EXPECT_EQ(glyphsLoaded(Console::get().glyphs), k.loadedAfter);
        if (k.loadedAfter) {
            EXPECT_EQ(Console::get().glyphs.bitmap[1][0], 0xFB);
            EXPECT_EQ(Console::get().glyphs.bitmap[11][6], 0xC0);
        }
    }
}

}  // namespace
}  // namespace dorvan
