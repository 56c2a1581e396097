#include <gtest/gtest.h>

#include "help/topic_search.hpp"
#include "help_fixture.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

struct SmartCase {
    const char* text;  // UTF-8
    const char* typed;
    bool found;
};

TEST(SmartCase, LowerCaseFindsAnyCaseAndAccentUpperCaseOnlyItself) {
    const SmartCase cases[] = {
        {"la variable STATIC", "static", true},
        {"la variable static", "STATIC", false},
        {"la variable Static", "Static", true},
        {"la variable STATIC", "Static", false},
        {"Función", "funcion", true},
        {"funcion", "función", true},
        {"funcion", "Función", false},
        {"Función", "Función", true},
        {"el AÑO", "año", true},
        {"el año", "ano", false},
        {"el ano", "año", false},
        {"ÜBER", "über", true},
        {"¿Qué?", "¿que?", true},
        {"", "a", false},
    };
    for (const auto& c : cases) {
        TextFinder f = smartFinder(CP850(c.typed));
        EXPECT_EQ(f.find(CP850(c.text)) != TextFinder::npos, c.found)
            << c.typed << " in " << c.text;
    }
}

struct LineCase {
    const char* text;
    const char* needle;
    int from;
    int line;
};

TEST(HitLine, CountsLinesAsTheViewerSplitsThem) {
    const LineCase cases[] = {
        {"uno\r\ndos clave\r\ntres\r\nclave", "clave", 1, 2},
        {"uno\r\ndos clave\r\ntres\r\nclave", "clave", 2, 2},
        {"uno\r\ndos clave\r\ntres\r\nclave", "clave", 3, 4},  // the last line, no CR after it
        {"uno\r\ndos clave\r\ntres\r\nclave", "clave", 5, 0},  // past the last line
        {"uno\r\ndos clave\r\ntres\r\nclave", "nada", 1, 0},
        {"abc\r\nxyz\r\nfin", "c\r\nx", 1, 3},  // only over a line break: the last line
        {"abc\r\nxyz\r\nc\r\nx", "c\r\nx", 2, 4},
        {"clave", "clave", 1, 1},
        {"\r\n\r\nclave\r\n", "clave", 1, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hitLine(c.text, TextFinder(c.needle), c.from), c.line)
            << c.needle << " from " << c.from << " in " << c.text;
}

class FindNext : public Help {
protected:
    // The text of the highlighted line, "" when none.
    static std::string bar(const Screen& s) {
        for (int r = 7; r <= 17; ++r)
            if (s.at(r, 7).attr == 0x0F && s.at(r, 50).attr == 0x0F)
                return RTRIM(rowText(s, r, 8, 40));
        return "";
    }
    // Presses " ^Buscar " and confirms the field, typing text first.
    void search(const std::string& text = "") {
        hd->key(K_RIGHT).key('B');
        if (!text.empty()) hd->text(text);
        hd->key(K_ENTER);
    }
};

TEST_F(FindNext, TheSameTextGoesOnAfterTheLastHitAndIntoTheNextTopics) {
    std::vector<std::string> uno = numbered(30);
    uno[2] = "linea 3 Clave";
    uno[11] = "linea 12 CLAVE y clave";
    uno[24] = CP850("linea 25 cláve");
    std::vector<std::string> tres = {"fila 1", "fila 2", "fila 3", "fila 4 clave"};
    makeTable({{"Uno", uno, ""},
               {"Dos", {"sin nada"}, ""},
               {"Tres", tres, ""},
               {"Cuatro", {"nada"}, ""}});
    std::vector<std::string> bars;
    auto note = [&](const Frame& f) { bars.push_back(bar(*f.screen)); };
    hd->key(K_ENTER);
    search("clave");
    hd->check(note);
    for (int i = 0; i < 4; ++i) {
        search();  // the field still holds the text
        hd->check(note);
    }
    hd->key(K_ENTER);  // the alert: nothing after the last hit
    hd->check(note);
    search("clave");  // the field was emptied: typed again, from the top
    hd->check(note);
    hd->key(K_ESC);
    size_t tones = hd->tones().size();
    HLPMANAGER("CURSO");
    EXPECT_EQ(bars, (std::vector<std::string>{"linea 3 Clave", "linea 12 CLAVE y clave",
                                              CP850("linea 25 cláve"), "fila 4 clave", "", "",
                                              "fila 4 clave"}));
    EXPECT_EQ(hd->tones().size(), tones);
}

TEST_F(FindNext, ANewTextOrAnotherTopicStartsAtTheTopOfTheViewedTopic) {
    std::vector<std::string> uno = numbered(20);
    uno[4] = "linea 5 alfa beta";
    uno[14] = "linea 15 beta alfa";
    makeTable({{"Uno", uno, ""}, {"Dos", {"alfa en dos"}, ""}});
    std::vector<std::string> bars;
    auto note = [&](const Frame& f) { bars.push_back(bar(*f.screen)); };
    hd->key(K_ENTER);
    search("alfa");
    hd->check(note);  // line 5
    search("beta");   // a new text: from the top of the topic, line 5 again
    hd->check(note);
    search();  // the same text: line 15
    hd->check(note);
    hd->key(K_RIGHT).key('>').key(K_RIGHT).key('<');  // away and back: a topic opened anew
    search("alfa");
    hd->check(note);  // the text searched before, but not where it stopped: line 5
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(bars, (std::vector<std::string>{"linea 5 alfa beta", "linea 5 alfa beta",
                                              "linea 15 beta alfa", "linea 5 alfa beta"}));
}

TEST_F(FindNext, CapitalsMatchExactlyThroughTheTopics) {
    makeTable({{"Uno", {"nada"}, ""},
               {"Dos", {"la variable static"}, ""},
               {"Tres", {"la variable STATIC"}, ""}});
    std::vector<std::string> bars;
    auto note = [&](const Frame& f) { bars.push_back(bar(*f.screen)); };
    hd->key(K_ENTER);
    search("STATIC");
    hd->check(note);  // only the exact spelling, in the third topic
    hd->key(K_RIGHT).key('<').key(K_RIGHT).key('<');
    search("static");
    hd->check(note);  // without capitals the second topic holds it too
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(bars, (std::vector<std::string>{"la variable STATIC", "la variable static"}));
}

TEST_F(FindNext, ATextRewrittenToTheEndOfTheMemoFileIsFoundInRecordOrder) {
    makeTable({{"Uno", {"nada"}, ""}, {"Dos", {"corto"}, ""}, {"Tres", {"tres clave"}, ""}});
    // A longer text no longer fits its blocks and goes to the end of the file.
    DBUSEAREA("CURSO");
    DBGOTO(2);
    FIELDPUT("TEXTO", std::string(600, 'x') + "\r\ndos clave");
    DBCLOSEALL();
    std::vector<std::string> bars;
    auto note = [&](const Frame& f) { bars.push_back(bar(*f.screen)); };
    hd->key(K_ENTER);
    search("clave");
    hd->check(note);
    search();
    hd->check(note);
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(bars, (std::vector<std::string>{"dos clave", "tres clave"}));
}

// F3 and Shift+F3: the last text again without the window, forward and
// back through the topics, never round; the alert leaves the reader where he was.
TEST_F(FindNext, F3AndShiftF3SearchTheLastTextOnAndBackWithoutTheWindow) {
    std::vector<std::string> uno = numbered(30);
    uno[2] = "linea 3 clave";
    uno[11] = "linea 12 clave";
    uno[24] = "linea 25 Clave";
    std::vector<std::string> tres = {"fila 1", "fila 2", "fila 3", "fila 4 clave"};
    makeTable({{"Uno", uno, ""}, {"Dos", {"nada"}, ""}, {"Tres", tres, ""}});
    std::vector<std::string> bars;
    std::vector<int> firsts;
    auto note = [&](const Frame& f) {
        bars.push_back(bar(*f.screen));
        firsts.push_back(lineOn(*f.screen, 7));
    };
    hd->key(K_ENTER);
    search("clave");
    hd->check(note);                         // 3
    hd->key(K_F3).check(note);               // 12
    hd->key(K_F3).check(note);               // 25
    hd->key(K_F3).check(note);               // on in the next topics: Tres, 4
    hd->key(K_F3).key(K_ENTER).check(note);  // nothing more: the alert, the view as it was
    hd->key(K_F3).check(note);               // the failed search blanked the text: the window
    hd->key(K_ESC);
    search("clave");               // from the top of Tres
    hd->key(K_SH_F3).check(note);  // back through the earlier topics: Uno, 25
    hd->key(K_SH_F3).check(note);  // 12
    hd->key(K_PGDN).check(note);   // the bar gone: lines 17 to 27 on view
    hd->key(K_F3).check(note);     // from the line after the first one shown: 25
    hd->key(K_PGUP).key(K_PGUP).key(K_SH_F3).check(note);  // before line 1: nothing, the alert
    hd->key(K_ENTER);
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(bars, (std::vector<std::string>{"linea 3 clave", "linea 12 clave", "linea 25 Clave",
                                              "fila 4 clave", "fila 4 clave", "", "linea 25 Clave",
                                              "linea 12 clave", "", "linea 25 Clave", ""}));
    EXPECT_EQ(firsts[4], 0);  // Tres, its rows are not "linea"
    EXPECT_EQ(firsts[8], 17);
    EXPECT_EQ(firsts[10], 1);
}

TEST_F(FindNext, F3BeforeAnySearchInTheVisitOpensTheSearchWindow) {
    makeTable({{"Uno", {"uno clave"}, ""}, {"Dos", {"dos clave"}, ""}});
    std::vector<std::string> seen;
    hd->key(K_ENTER).key(K_F3).check([&](const Frame& f) { seen.push_back(textAt(f, 9, 30, 20)); });
    hd->text("clave").key(K_ENTER).check([&](const Frame& f) { seen.push_back(bar(*f.screen)); });
    hd->key(K_F3).check([&](const Frame& f) { seen.push_back(bar(*f.screen)); });
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NE(seen[0].find(CP850("Expresión a buscar")), std::string::npos) << seen[0];
    EXPECT_EQ(seen[1], "uno clave");
    EXPECT_EQ(seen[2], "dos clave");
}

}  // namespace
}  // namespace dorvan
