// The table browser on small tables: the grid, the ends, append mode, the
// mouse, deleting, appending and editing.
#include "browser_fixture.hpp"

namespace dorvan {
namespace {

using Browser = testing::BrowserTest;

TEST_F(Browser, GridAndWindow) {
    makeTable(numbered(3));
    writeAt(12, 2, "fondo", 0x1E);
    hd->check([](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(rowText(s, 5, 37, 7), "  VER  ");
        EXPECT_EQ(s.at(5, 37).attr, 0x3F);
        EXPECT_EQ(rowText(s, 6, 6, 48),
                  "Tecla                  " + CP850("Definición") + "         " + CP850("Código"));
        std::string sep(69, '\xC4');
        sep[21] = sep[40] = '\xC2';
        EXPECT_EQ(rowText(s, 7, 6, 69), sep);
        EXPECT_EQ(rowText(s, 8, 6, 48), "K01                  \xB3 K_K01            \xB3    1  ");
        EXPECT_EQ(rowText(s, 11, 6, 69), std::string(21, ' ') + "\xB3" + std::string(18, ' ') +
                                             "\xB3" + std::string(28, ' '));
        EXPECT_EQ(s.at(8, 6).attr, kCursor);
        EXPECT_EQ(s.at(8, 25).attr, kCursor);
        EXPECT_EQ(s.at(8, 26).attr, kCell);
        EXPECT_EQ(s.at(8, 29).attr, kCell);
        EXPECT_EQ(s.at(6, 6).attr, kCell);
        EXPECT_EQ(s.at(7, 74).attr, kCell);
    });
    hd->keys({K_RIGHT, K_DOWN}).check([](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen), std::make_pair(2, 2));
        EXPECT_EQ(f.screen->at(8, 29).attr, kCell);
    });
    hd->key(K_END).check(
        [](const Frame& f) { EXPECT_EQ(cursor(*f.screen), std::make_pair(2, 3)); });
    hd->key(K_CTRL_HOME).check([](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen), std::make_pair(2, 1));
    });
    browse();
    EXPECT_EQ(text(12, 2, 5), "fondo");  // the screen comes back
    EXPECT_EQ(cell(12, 2).attr, 0x1E);
    EXPECT_EQ(RECNO(), 2);
    EXPECT_TRUE(hd->tones().empty());
}

TEST_F(Browser, LastRecordThenThePhantomRow) {
    makeTable(numbered(3));
    hd->key(K_CTRL_PGDN).check([this](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen).first, 3);
        EXPECT_EQ(beeps(), 0u);
    });
    hd->key(K_DOWN).check([this](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen).first, 3);  // only a beep
        EXPECT_EQ(beeps(), 1u);
    });
    hd->key(K_DOWN).check([this](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen).first, 4);  // the empty row past the last
        EXPECT_EQ(keyOn(*f.screen, 4), "");
        EXPECT_EQ(beeps(), 1u);
        EXPECT_EQ(RECNO(), 4);
        EXPECT_TRUE(DBEOF());
    });
    hd->key(K_DOWN).check([this](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen).first, 4);
        EXPECT_EQ(beeps(), 2u);
    });
    hd->key(K_UP).check([this](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen).first, 3);
        EXPECT_EQ(RECNO(), 3);
        EXPECT_EQ(beeps(), 2u);
    });
    // Append mode went off with the move back: the end only beeps again.
    hd->key(K_DOWN).check([this](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen).first, 3);
        EXPECT_EQ(beeps(), 3u);
    });
    browse();
    EXPECT_EQ(LASTREC(), 3);
}

TEST_F(Browser, EveryPassAtAnEndBeepsAgain) {
    makeTable(numbered(3));
    hd->key(K_UP).check([this](const Frame&) { EXPECT_EQ(beeps(), 1u); });
    hd->key('x').check([this](const Frame&) { EXPECT_EQ(beeps(), 2u); });
    hd->press(2, 2).release(2, 2).check([this](const Frame&) { EXPECT_EQ(beeps(), 3u); });
    hd->key(K_DOWN).check([this](const Frame&) { EXPECT_EQ(beeps(), 3u); });
    hd->key('x').check([this](const Frame&) { EXPECT_EQ(beeps(), 3u); });
    hd->key(K_CTRL_PGDN).key(K_PGDN).check([this](const Frame&) { EXPECT_EQ(beeps(), 4u); });
    hd->key(K_F1).check([this](const Frame&) { EXPECT_EQ(beeps(), 5u); });
    browse();
}

TEST_F(Browser, EmptyTable) {
    makeTable({});
    hd->check([](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen), std::make_pair(1, 1));
        EXPECT_EQ(keyOn(*f.screen, 1), "");
    });
    hd->key(K_DOWN).check([this](const Frame&) { EXPECT_EQ(beeps(), 1u); });
    // Enter stands on the phantom record: the record is made, then edited.
    hd->key(K_ENTER).check([](const Frame&) { EXPECT_EQ(LASTREC(), 1); });
    hd->text("Nueva").key(K_ENTER).check([](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 1), "Nueva");
        EXPECT_EQ(cursor(*f.screen), std::make_pair(1, 1));
    });
    browse();
    EXPECT_EQ(inOrder(), std::vector<std::string>{"Nueva"});
}

TEST_F(Browser, InsAsksThenAppendsABlankRecord) {
    makeTable({});
    hd->key(K_INS).check(
        [](const Frame& f) { EXPECT_TRUE(shows(*f.screen, CP850("Añadir Registro"))); });
    hd->key(K_ESC).check([](const Frame&) { EXPECT_EQ(LASTREC(), 0); });
    hd->keys({K_INS, K_RIGHT, K_ENTER}).check([](const Frame&) {
        EXPECT_EQ(LASTREC(), 0);
    });  // "No"
    hd->keys({K_INS, K_ENTER}).check([](const Frame& f) {
        EXPECT_EQ(LASTREC(), 1);
        EXPECT_EQ(RECNO(), 1);
        EXPECT_FALSE(DBEOF());
        EXPECT_EQ(cursor(*f.screen), std::make_pair(1, 1));
    });
    browse(false);  // editing off: Ins still appends
    EXPECT_EQ(LASTREC(), 1);
}

TEST_F(Browser, EnterOnThePhantomRowKeepsTheRecordAfterEsc) {
    makeTable(numbered(3));
    hd->keys({K_CTRL_PGDN, K_DOWN, K_DOWN, K_RIGHT, K_ENTER}).check([](const Frame&) {
        EXPECT_EQ(LASTREC(), 4);
        EXPECT_EQ(RECNO(), 4);
    });
    hd->text("ABC").key(K_ESC).check([](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 4), "");
        EXPECT_EQ(rowText(*f.screen, 11, 29, 5), "     ");
        EXPECT_EQ(cursor(*f.screen), std::make_pair(4, 2));
    });
    // Append mode is off after the append: Down only beeps.
    hd->key(K_DOWN).check([this](const Frame& f) {
        EXPECT_EQ(beeps(), 2u);
        EXPECT_EQ(cursor(*f.screen).first, 4);
    });
    browse();
    EXPECT_EQ(LASTREC(), 4);
    DBGOTO(4);
    EXPECT_EQ(FIELDTEXT("DEFINE"), std::string(16, ' '));
}

TEST_F(Browser, EnterWithEditingOffOnlyWarns) {
    makeTable(numbered(2));
    hd->key(K_ENTER).check([](const Frame& f) {
        EXPECT_TRUE(shows(*f.screen, "NO PUEDE MODIFICAR DATOS"));
        EXPECT_TRUE(shows(*f.screen, "EN LAS CONSULTAS PARCIALES"));
    });
    hd->key(K_ENTER).text("zz").key(K_ENTER).check(
        [](const Frame& f) { EXPECT_EQ(keyOn(*f.screen, 1), "K01"); });
    hd->key(K_ESC);  // the second warning
    browse(false);
    EXPECT_EQ(inOrder(), (std::vector<std::string>{"K01", "K02"}));
}

struct ClickCase {
    const char* name;
    bool moves;
    void (*script)(HeadlessDisplay&, int row, int col);
};

TEST_F(Browser, ClicksTakeExactlyOneButton) {
    const ClickCase cases[] = {
        {"left held", true, [](HeadlessDisplay& d, int r, int c) { d.press(r, c).release(r, c); }},
        {"right down as the click is read", true,
         [](HeadlessDisplay& d, int r, int c) {
             d.click(r, c).after(0).press(r, c, 2).release(r, c);
         }},
        // A terminal reports a quick tap's press and release together: the
        // button still counts as down when the click is read.
        {"quick tap", true, [](HeadlessDisplay& d, int r, int c) { d.click(r, c); }},
        {"both down", false,
         [](HeadlessDisplay& d, int r, int c) { d.press(r, c, 2).press(r, c, 1).release(r, c); }},
        {"outside the grid", false,
         [](HeadlessDisplay& d, int, int c) { d.press(20, c).release(20, c); }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        start({});
        makeTable(numbered(8));
        hd->key(K_RIGHT);
        tc.script(*hd, 7 + 5, 10);  // data row 5, over the first column
        hd->check([&tc](const Frame& f) {
            EXPECT_EQ(cursor(*f.screen), std::make_pair(tc.moves ? 5 : 1, 2));
            EXPECT_EQ(RECNO(), tc.moves ? 5 : 1);
        });
        browse();
    }
}

TEST_F(Browser, ClickOnTheHeadingsOrPastTheDataStaysOnRecords) {
    makeTable(numbered(4));
    hd->key(K_DOWN).press(6, 40).release(6, 40).check([](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen).first, 1);
        EXPECT_EQ(RECNO(), 1);
    });
    hd->press(19, 70).release(19, 70).check([](const Frame& f) {
        EXPECT_EQ(cursor(*f.screen).first, 4);
        EXPECT_EQ(RECNO(), 4);
    });
    browse();
}

TEST_F(Browser, DelAsksThenRemovesTheRecordAtOnce) {
    makeTable({"Alfa", "Beta", "Gamma", "Delta"}, true);  // in order: Alfa Beta Delta Gamma
    hd->key(K_DOWN).key(K_DEL).check(
        [](const Frame& f) { EXPECT_TRUE(shows(*f.screen, "Borrar Registro")); });
    hd->key(K_ESC).check([](const Frame& f) {
        EXPECT_EQ(LASTREC(), 4);
        EXPECT_EQ(keyOn(*f.screen, 2), "Beta");
    });
    hd->keys({K_DEL, K_ENTER}).check([](const Frame& f) {
        EXPECT_EQ(LASTREC(), 3);
        EXPECT_EQ(keyOn(*f.screen, 1), "Alfa");
        EXPECT_EQ(keyOn(*f.screen, 2), "Delta");
        EXPECT_EQ(keyOn(*f.screen, 3), "Gamma");
        EXPECT_EQ(keyOn(*f.screen, 4), "");
        EXPECT_FALSE(shows(*f.screen, "Espere, por favor."));
        EXPECT_EQ(cursor(*f.screen).first, 2);
    });
    browse(false);
    EXPECT_EQ(inOrder(), (std::vector<std::string>{"Alfa", "Delta", "Gamma"}));
    // Gone from the file itself, not only marked.
    DBCLOSEAREA();
    DBUSEAREA("T");
    EXPECT_EQ(LASTREC(), 3);
    for (int r = 1; r <= 3; ++r) {
        DBGOTO(r);
        EXPECT_FALSE(DELETED());
        EXPECT_NE(RTRIM(FIELDTEXT("TECLA")), "Beta");
    }
}

TEST_F(Browser, IndexOrderKeptThroughEditAppendAndPack) {
    makeTable({"Dos", "Uno", "Tres"}, true);
    // Edit "Dos" (first in order) into "Zeta": it moves to the end, and the
    // grid is read again from it, on the row where it was.
    hd->key(K_ENTER).key(K_CTRL_Y).text("Zeta").key(K_ENTER).check([](const Frame& f) {  // clears
        EXPECT_EQ(keyOn(*f.screen, 1), "Zeta");
        EXPECT_EQ(keyOn(*f.screen, 2), "");
    });
    hd->key(K_CTRL_PGUP).check([](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 1), "Tres");
        EXPECT_EQ(keyOn(*f.screen, 2), "Uno");
        EXPECT_EQ(keyOn(*f.screen, 3), "Zeta");
    });
    hd->keys({K_INS, K_ENTER}).check([](const Frame& f) {  // a blank key sorts first
        EXPECT_EQ(keyOn(*f.screen, 1), "");
        EXPECT_EQ(keyOn(*f.screen, 2), "Tres");
        EXPECT_EQ(keyOn(*f.screen, 4), "Zeta");
    });
    hd->keys({K_CTRL_PGUP, K_DEL, K_ENTER}).check([](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 1), "Tres");
        EXPECT_EQ(keyOn(*f.screen, 3), "Zeta");
        EXPECT_EQ(keyOn(*f.screen, 4), "");
    });
    browse();
    EXPECT_EQ(inOrder(), (std::vector<std::string>{"Tres", "Uno", "Zeta"}));
    DBCLOSEAREA();
    DBUSEAREA("T");
    DBSETINDEX("T");  // the index on disk agrees
    EXPECT_EQ(inOrder(), (std::vector<std::string>{"Tres", "Uno", "Zeta"}));
}

TEST_F(Browser, NumbersEditFromTheLeft) {
    makeTable(numbered(2));
    hd->keys({K_END, K_ENTER}).check([](const Frame& f) {
        EXPECT_EQ(rowText(*f.screen, 8, 48, 4), "1   ");
    });
    hd->text("257").key(K_ENTER).check(
        [](const Frame& f) { EXPECT_EQ(rowText(*f.screen, 8, 48, 4), " 257"); });
    browse();
    DBGOTO(1);
    EXPECT_EQ(FIELDNUM("CODIGO"), 257);
}

TEST_F(Browser, PagesAndScrolling) {
    makeTable(numbered(30));
    hd->key(K_PGDN).check([](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 1), "K13");
        EXPECT_EQ(cursor(*f.screen).first, 1);
    });
    hd->key(K_CTRL_PGDN).check([](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 1), "K19");
        EXPECT_EQ(keyOn(*f.screen, 12), "K30");
        EXPECT_EQ(cursor(*f.screen).first, 12);
    });
    hd->keys({K_DOWN, K_DOWN})
        .check([this](const Frame& f) {  // beep, then the phantom row, scrolled in
            EXPECT_EQ(beeps(), 1u);
            EXPECT_EQ(keyOn(*f.screen, 11), "K30");
            EXPECT_EQ(keyOn(*f.screen, 12), "");
            EXPECT_EQ(cursor(*f.screen).first, 12);
        });
    hd->key(K_UP).check([](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 11), "K30");
        EXPECT_EQ(cursor(*f.screen).first, 11);
        EXPECT_EQ(RECNO(), 30);
    });
    hd->key(K_CTRL_PGUP).check([](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 1), "K01");
        EXPECT_EQ(cursor(*f.screen).first, 1);
    });
    browse();
}

}  // namespace
}  // namespace dorvan
