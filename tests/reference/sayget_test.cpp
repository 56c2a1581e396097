#include <vector>

#include "../support/headless_fixture.hpp"
#include "reference/reference.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

using SaygetTest = PatternTest;

struct Text {
    int row;
    int col;
    int attr;
    const char* utf8;
};

struct PageLook {
    int top;
    int bottom;
    const char* title;
    int buttonRow;
    int buttonCol;
    const char* buttonText;
    std::vector<Text> texts;
};

const std::string kRule = std::string(4, '\xC4') + "  " + std::string(57, '\xC4');

const PageLook kPages[3] = {
    {2,
     22,
     " CODIGOS DE PLANTILLA DE SAY/GET (1/3) ",
     20,
     38,
     " Seguir ",
     {
         {4, 15, A_NW, "Máscaras de GETs ( PICTURE \"9999\" ):"},
         {6, 15, A_WW, "A -> Sólo letras."},
         {8, 15, A_WW, "N -> Sólo letras y cifras.    "},
         {9, 15, A_WW, "X -> Cualquier carácter."},
         {12, 15, A_WW, "# -> Sólo cifras, espacios y signos."},
         {15, 15, A_WW, ", -> Indica los miles en los datos numéricos."},
         {17, 15, A_WW, "* -> Rellena con * las cifras por la izda."},
     }},
    {2,
     22,
     " CODIGOS DE PLANTILLA DE SAY/GET (2/3) ",
     20,
     60,
     " Seguir ",
     {
         {4, 20, A_NW, "Símbolos de función ( PICTURE \"@!\" ):"},
         {6, 10, A_WW, "Tipo  Acción"},
         {10, 10, A_WW, " C    N     -> Indica CR después de un nº positivo."},
         {15, 10, A_WW, " S<n> C     -> Scroll horizontal."},
         {18, 10, A_WW, " (    N     -> Entre paréntesis nº negativos con espacios izda."},
         {20, 10, A_WW, " !    C     -> Sólo letras mayúsculas."},
     }},
    {6,
     18,
     " CODIGOS DE PLANTILLA DE SAY/GET (3/3) ",
     16,
     38,
     " O.K. ",
     {
         {8, 10, A_WW, "Para los SAYs se utilizan los mismos códigos de plantilla"},
         {9, 10, A_WW, "y PICTURE que en los GETs, a excepción de:"},
         {11, 15, A_WW, "A    -> Sólo letras."},
         {14, 15, A_WW, ")    -> Paréntesis para nº negativos, sin espacios."},
     }},
};

// Checks one page as shown while its bar waits; records that it ran.
void expectPage(const Frame& f, const PageLook& p, int& shown) {
    const Screen& s = *f.screen;
    ++shown;
    EXPECT_EQ(s.at(p.top, 5).ch, 218);
    EXPECT_EQ(s.at(p.bottom, 75).ch, 217);
    EXPECT_EQ(textAt(s, p.top, 21, 39), p.title);
    EXPECT_TRUE(runAttr(s, p.top, 21, 39, A_WR));
    for (const Text& t : p.texts) {
        const std::string cText = CP850(t.utf8);
        const int n = static_cast<int>(cText.size());
        EXPECT_EQ(textAt(s, t.row, t.col, n), cText) << "row " << t.row;
        EXPECT_TRUE(runAttr(s, t.row, t.col, n, t.attr)) << "row " << t.row;
    }
    const std::string cButton = p.buttonText;
    EXPECT_EQ(textAt(s, p.buttonRow, p.buttonCol, static_cast<int>(cButton.size())), cButton);
    EXPECT_EQ(attrAt(s, p.buttonRow, p.buttonCol), A_WN);  // focused, ACCOLOR entry 4
    EXPECT_EQ(textAt(s, 24, 0, 80), PADC("Pulsar <Return>", 80));
    EXPECT_TRUE(runAttr(s, 24, 0, 80, A_WN));
    EXPECT_FALSE(f.cursorVisible);
}

TEST_F(SaygetTest, ShowsTheThreePagesCellByCell) {
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        hd->check([&, i](const Frame& f) { expectPage(f, kPages[i], shown); });
        hd->key(K_ENTER);
    }
    SAYGET(ShellState::get().ACCOLOR);
    EXPECT_EQ(shown, 3);
}

TEST_F(SaygetTest, SecondPageRuleAndOrdinalSign) {
    bool seen = false;
    hd->key(K_ENTER);
    hd->check([&](const Frame& f) {
        seen = true;
        EXPECT_EQ(textAt(*f.screen, 7, 10, 63), kRule);
        EXPECT_TRUE(runAttr(*f.screen, 7, 10, 63, A_WW));
        EXPECT_EQ(f.screen->at(10, 50).ch, 167);  // the "º" of "nº"
        EXPECT_EQ(f.screen->at(12, 25).ch, 'N');
        EXPECT_EQ(f.screen->at(12, 26).ch, 167);
    });
    hd->keys({K_ENTER, K_ENTER});
    SAYGET(ShellState::get().ACCOLOR);
    EXPECT_TRUE(seen);
}

// Every way of leaving a page goes on to the next one; after the third the
// screen is back as it was, with the colour and the cursor shape.
TEST_F(SaygetTest, EveryWayOutOfAPageGoesOnAndTheScreenComesBack) {
    struct Way {
        const char* name;
        std::function<void(HeadlessDisplay&, int page)> act;
    };
    const std::vector<Way> ways = {
        {"enter", [](HeadlessDisplay& d, int) { d.key(K_ENTER); }},
        {"esc", [](HeadlessDisplay& d, int) { d.key(K_ESC); }},
        {"hot key", [](HeadlessDisplay& d, int page) { d.key(page == 2 ? 'o' : 's'); }},
        {"click", [](HeadlessDisplay& d,
                     int page) { d.click(kPages[page].buttonRow, kPages[page].buttonCol + 2); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        start();
        SETCOLOR("GR+/B");
        const std::string cColour = SETCOLOR();
        const Screen before = Console::get().screen;
        std::vector<int> titles;
        for (int page = 0; page < 3; ++page) {
            hd->check([&titles](const Frame& f) { titles.push_back(f.screen->at(2, 55).ch); });
            if (page == 2) {
                // The third window is shorter: what the second covered is back.
                hd->check([&before](const Frame& f) {
                    EXPECT_EQ(f.screen->at(2, 5), before.at(2, 5));
                    EXPECT_EQ(f.screen->at(20, 61), before.at(20, 61));
                    EXPECT_EQ(f.screen->at(6, 55).ch, '3');
                });
            }
            way.act(*hd, page);
        }
        SAYGET(ShellState::get().ACCOLOR);
        EXPECT_EQ(titles, (std::vector<int>{'1', '2', 'a' + (2 + 55) % 26}));
        EXPECT_TRUE(hd->scriptDone());
        EXPECT_EQ(Console::get().screen, before);
        EXPECT_EQ(SETCOLOR(), cColour);
        EXPECT_EQ(SETCURSOR(), 1);
        EXPECT_TRUE(hd->tones().empty());
    }
}

}  // namespace
}  // namespace dorvan
