#include "help/help.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "controls/buttonbar.hpp"
#include "help_fixture.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {
namespace {

TEST_F(Help, LineColourRuns) {
    SETCOLOR("N/W,W+/N");
    STRCOLOR(1, 0, "^3uno^Z dos");
    EXPECT_EQ(text(1, 0, 7), "uno dos");
    EXPECT_EQ(cell(1, 0).attr, 0x7E);  // yellow on white
    EXPECT_EQ(cell(1, 3).attr, 0x7F);  // the plain colour from the blank on
    STRCOLOR(2, 0, "^5abc");
    EXPECT_EQ(text(2, 0, 3), "ab ");
    EXPECT_EQ(cell(2, 0).attr, 0x4F);
    STRCOLOR(3, 0, "a^Zb");
    EXPECT_EQ(text(3, 0, 3), "ab ");
    STRCOLOR(4, 0, "^3x ^4y^Z^Z");  // codes do not nest: "^4" is text of the run
    EXPECT_EQ(text(4, 0, 6), "x ^4y ");
    EXPECT_EQ(SETCOLOR(), "N/W,W+/N,N/N,N/N,N/W");
    STRMONO(5, 7, " ^9Hola^Z ^x");
    EXPECT_EQ(text(5, 7, 9), " Hola ^x ");
    EXPECT_EQ(cell(5, 71).attr, 0x0F);
    EXPECT_EQ(cell(5, 72).ch, ' ');
    EXPECT_EQ(hlpPlainLine("^1^2^3^Z^z"), "");
}

TEST_F(Help, TopicSplitting) {
    EXPECT_EQ(hlpSplitLines("uno"), std::vector<std::string>{"uno"});
    EXPECT_EQ(hlpSplitLines(""), std::vector<std::string>{""});
    EXPECT_EQ(hlpSplitLines("a\r\nb\x8D\nc\r\n"), (std::vector<std::string>{"a", "b", "c", ""}));
}

TEST_F(Help, ViewerPagesAThirtyLineTopic) {
    makeTable({{"Uno", numbered(30), ""}, {"Dos", numbered(3), ""}});
    std::vector<std::pair<int, int>> views;  // first and last line shown
    auto note = [&](const Frame& f) {
        views.push_back({lineOn(*f.screen, 7), lineOn(*f.screen, 17)});
    };
    hd->key(K_ENTER).check(note);  // topic 1 opens on lines 1-11
    for (int i = 0; i < 19; ++i) hd->key(K_DOWN);
    hd->check(note);                          // 20-30
    hd->key(K_DOWN).key(K_PGUP).check(note);  // tone, then 10-20
    hd->key(K_CTRL_PGDN).check(note);         // 20-30
    hd->key(K_CTRL_PGUP).check(note);         // 1-11
    hd->key(K_ESC);
    size_t tones = hd->tones().size();
    HLPMANAGER("CURSO");
    EXPECT_EQ(views,
              (std::vector<std::pair<int, int>>{{1, 11}, {20, 30}, {10, 20}, {20, 30}, {1, 11}}));
    EXPECT_EQ(hd->tones().size(), tones + 1);  // leaving the viewer with Esc sounds nothing
}

// The wheel moves as Up and Down, three lines a notch, in the index and in
// the text; the button bar below the text keeps its own mouse handling.
TEST_F(Help, WheelScrollsTheIndexAndTheTextThreeLinesANotch) {
    std::vector<Topic> topics;
    for (int i = 1; i <= 10; ++i) {
        // Topic i's lines are numbered from i * 100 + 1, so a view tells the topic.
        std::vector<std::string> lines;
        for (int k = 1; k <= 30; ++k) lines.push_back("linea " + std::to_string(i * 100 + k));
        topics.push_back({"Tema " + std::to_string(i), lines, ""});
    }
    makeTable(topics);
    std::vector<std::pair<int, int>> views;
    auto note = [&](const Frame& f) {
        views.push_back({lineOn(*f.screen, 7), lineOn(*f.screen, 17)});
    };
    std::string message;
    hd->move(10, 20).wheel(10, 20, 1).wheel(10, 20, 1).wheel(10, 20, -1);  // index: topic 4
    hd->key(K_ENTER).check(note);
    hd->wheel(10, 20, 1).check(note);                   // 4-14
    hd->wheel(10, 20, 1).wheel(10, 20, 1).check(note);  // 10-20
    hd->wheel(10, 20, -1).check(note);                  // 7-17
    hd->key(K_RIGHT).wheel(10, 20, 1).check(
        [&](const Frame& f) { message = RTRIM(rowText(*f.screen, 24, 0, 80)); });
    hd->key(K_ESC).key(K_ESC);  // the bar, then the text
    HLPMANAGER("CURSO");
    EXPECT_EQ(views,
              (std::vector<std::pair<int, int>>{{401, 411}, {404, 414}, {410, 420}, {407, 417}}));
    EXPECT_EQ(message, RTRIM(PADC("Ir al tema anterior", 80)));
    EXPECT_TRUE(hd->tones().empty());
    EXPECT_TRUE(hd->scriptDone());
}

TEST_F(Help, ShortTopicAndTheButtonsAtTheEnds) {
    makeTable({{"Uno", numbered(3), ""}, {"Dos", {"otro"}, ""}});
    Screen shown;
    hd->keys({K_DOWN, K_ENTER});  // the second topic
    hd->keys({K_UP, K_DOWN});     // tones: one line only
    hd->key(K_RIGHT).key('>');    // "> >" on the last topic: tone
    hd->key(K_RIGHT).key('<').check([&](const Frame& f) { shown = *f.screen; });
    hd->key(K_RIGHT).key('I');  // back to the index, on its first title
    hd->check([&](const Frame& f) {
        EXPECT_EQ(f.screen->at(7, 7).attr, 0x0F);
        EXPECT_EQ(RTRIM(rowText(*f.screen, 7, 7, 20)), "Uno");
    });
    hd->key(K_ESC);
    size_t tones = hd->tones().size();
    std::string before = SAVESCREEN();
    HLPMANAGER("CURSO");
    EXPECT_EQ(lineOn(shown, 7), 1);
    EXPECT_EQ(lineOn(shown, 9), 3);
    EXPECT_EQ(lineOn(shown, 10), 0);
    EXPECT_EQ(hd->tones().size(), tones + 4);
    EXPECT_EQ(SAVESCREEN(), before);
    EXPECT_EQ(ROW(), 24);
    EXPECT_EQ(COL(), 0);
    EXPECT_EQ(SETCURSOR(), 1);
    EXPECT_EQ(CURRENTATTR(0), 0x0F);
}

TEST_F(Help, SearchFindsTheLineAndRelatedTopicsOpen) {
    std::vector<std::string> forty = numbered(40);
    forty[19] = "linea 20 con Clave";
    makeTable({{"Uno", {"nada"}, "Tres, Dos"}, {"Dos", numbered(5), ""}, {"Tres", forty, ""}});
    int highlightedRow = -1;
    hd->key(K_ENTER);                                      // topic 1
    hd->key(K_RIGHT).key('B').text("CLAVE").key(K_ENTER);  // capitals match exactly: not found
    hd->key(K_ENTER);                                      // the alert
    hd->key(K_RIGHT).key('B').text("Clave").key(K_ENTER);
    hd->check([&](const Frame& f) {
        for (int r = 7; r <= 17; ++r)
            if (f.screen->at(r, 7).attr == 0x0F && f.screen->at(r, 50).attr == 0x0F)
                highlightedRow = r;
        EXPECT_EQ(lineOn(*f.screen, 7), 15);
        EXPECT_EQ(f.screen->at(7, 7).attr, 0x7F);  // the blank before a line is in its plain colour
    });
    hd->key(K_RIGHT).key('<').key(K_RIGHT).key('<');  // back to topic 1
    hd->key(K_RIGHT).key(CP850("A")[0]);              // related: second entry " Dos"
    hd->key(K_DOWN).key(K_ENTER);
    hd->check([&](const Frame& f) { EXPECT_EQ(lineOn(*f.screen, 11), 5); });
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(highlightedRow, 12);
}

// The one place the cursor shows: the field the user types into.
TEST_F(Help, CursorShowsOnlyWhileTypingTheSearchText) {
    makeTable({{"Uno", numbered(3), ""}});
    std::vector<std::pair<bool, std::pair<int, int>>> seen;
    auto note = [&](const Frame& f) {
        seen.push_back({f.cursorVisible, {f.cursorRow, f.cursorCol}});
    };
    hd->check(note).key(K_ENTER).check(note);           // index, text
    hd->key(K_RIGHT).check(note).key('B').check(note);  // bar, field
    hd->text("ab").check(note).key(K_ESC).check(note);  // typing, back in the text
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_TRUE(hd->scriptDone());
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_FALSE(seen[0].first);
    EXPECT_FALSE(seen[1].first);
    EXPECT_FALSE(seen[2].first);
    EXPECT_TRUE(seen[3].first);
    EXPECT_EQ(seen[3].second, std::make_pair(11, 25));
    EXPECT_TRUE(seen[4].first);
    EXPECT_EQ(seen[4].second, std::make_pair(11, 27));
    EXPECT_FALSE(seen[5].first);
}

TEST_F(Help, AHitNearTheEndShowsTheLastElevenLines) {
    std::vector<std::string> forty = numbered(40);
    forty[37] = "linea 38 con Clave";
    makeTable({{"Uno", forty, ""}});
    std::vector<std::pair<int, int>> views;
    int barRow = -1;
    auto note = [&](const Frame& f) {
        views.push_back({lineOn(*f.screen, 7), lineOn(*f.screen, 17)});
    };
    hd->key(K_ENTER);
    hd->key(K_RIGHT).key('B').text("Clave").key(K_ENTER);
    hd->check([&](const Frame& f) {
        note(f);
        for (int r = 7; r <= 17; ++r)
            if (f.screen->at(r, 50).attr == 0x0F) barRow = r;
    });
    hd->key(K_UP).check(note);    // one line back, still eleven in a row
    hd->key(K_PGDN).check(note);  // past the end: tone, the last page
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(views, (std::vector<std::pair<int, int>>{{30, 40}, {29, 39}, {30, 40}}));
    EXPECT_EQ(barRow, 15);
}

TEST_F(Help, SavedTopicHasNoMarkupAndAsksBeforeOverwriting) {
    makeTable({{"Uno", {"^9Titulo^Z", "^3solo^Z", "fin"}, ""}});
    auto contents = [] {
        std::ifstream in("HG000001.TXT", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    std::string first;
    hd->keys({K_ENTER, K_RIGHT, 'T'}).after(2).check([&](const Frame&) {
        first = contents();
        std::ofstream("HG000001.TXT", std::ios::binary) << "antes\r\n";
    });
    hd->key(K_RIGHT).key('T').key(K_RIGHT).key(K_ENTER);  // "No" to the question
    hd->after(2).key(K_ESC);
    HLPMANAGER("CURSO");
    EXPECT_EQ(first, "Titulo\r\nsolo\r\nfin\r\n");
    EXPECT_EQ(contents(), "antes\r\n");
    EXPECT_FALSE(fs::exists("HG000001.TXT.tmp"));
}

TEST_F(Help, SavedTopicFollowsTheLocaleUnlessDosIsAsked) {
    makeTable({{"Uno", {CP850("^3año^Z"), CP850("¿sí?")}, ""}});
    const struct {
        const char* locale;
        const char* exportEnv;
        std::string want;
    } cases[] = {
        {"C.UTF-8", nullptr, "año\n¿sí?\n"},          {"C.UTF-8", "dos", CP850("año\r\n¿sí?\r\n")},
        {"C.UTF-8", "DOS", CP850("año\r\n¿sí?\r\n")}, {"C", nullptr, CP850("año\r\n¿sí?\r\n")},
        {"C", "utf8", CP850("año\r\n¿sí?\r\n")},  // only a UTF-8 locale gives UTF-8
    };
    for (const auto& c : cases) {
        ASSERT_NE(std::setlocale(LC_CTYPE, c.locale), nullptr) << c.locale;
        if (c.exportEnv) setenv("DORVAN_EXPORT", c.exportEnv, 1);
        fs::remove("HG000001.TXT");
        hd->keys({K_ENTER, K_RIGHT, 'T'}).after(2).key(K_ESC);
        HLPMANAGER("CURSO");
        unsetenv("DORVAN_EXPORT");
        std::ifstream in("HG000001.TXT", std::ios::binary);
        std::string got((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(got, c.want) << c.locale << " " << (c.exportEnv ? c.exportEnv : "-");
    }
    std::setlocale(LC_CTYPE, "C");
}

TEST_F(Help, SavedPathStaysOnTheMessageLineUntilTheNextKey) {
    makeTable({{"Uno", {"solo"}, ""}});
    std::string during, after;
    auto row24 = [](const Frame& f) { return RTRIM(LTRIM(rowText(*f.screen, 24, 0, 80))); };
    hd->keys({K_ENTER, K_RIGHT, 'T'}).after(2).check([&](const Frame& f) { during = row24(f); });
    hd->key(K_DOWN).check([&](const Frame& f) { after = row24(f); });
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    const std::string full = (fs::current_path() / "HG000001.TXT").string();
    EXPECT_EQ(during, RTRIM(LTRIM(hlpSavedMessage(full))));
    EXPECT_EQ(during.substr(during.size() - 40), full.substr(full.size() - 40));
    EXPECT_EQ(after, "Grabar Tema en formato ASCII");
}

TEST(HelpExport, LongPathKeepsItsEnd) {
    const std::string path = "/" + std::string(100, 'd') + "/HG000007.TXT";
    const std::string msg = hlpSavedMessage(path);
    EXPECT_EQ(msg.size(), 80u);
    EXPECT_EQ(msg.substr(0, 3), "...");
    EXPECT_EQ(msg.substr(80 - 13), "/HG000007.TXT");
    EXPECT_EQ(RTRIM(LTRIM(hlpSavedMessage("/tmp/HG000001.TXT"))), "Grabado en /tmp/HG000001.TXT");
}

TEST_F(Help, PrintedTopicPagesOf55Lines) {
    makeTable({{"Uno", numbered(56), ""}});
    fs::path out = dir / "printer.out";
    setenv("DORVAN_PRINTER", out.c_str(), 1);
    hd->keys({K_ENTER, K_RIGHT, 'P'}).after(3).key(K_ESC);
    HLPMANAGER("CURSO");
    unsetenv("DORVAN_PRINTER");
    std::ifstream in(out, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string expected;
    for (int i = 1; i <= 56; ++i) {
        expected += "\r\n     linea " + std::to_string(i);
        if (i == 55) expected += "\f\r";
    }
    expected += "\f\r";
    EXPECT_EQ(ss.str(), expected);
}

TEST_F(Help, PrintingKeepsCodePage850InAUtf8Locale) {
    makeTable({{"Uno", {CP850("año")}, ""}});
    fs::path out = dir / "printer.out";
    setenv("DORVAN_PRINTER", out.c_str(), 1);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    hd->keys({K_ENTER, K_RIGHT, 'P'}).after(3).key(K_ESC);
    HLPMANAGER("CURSO");
    std::setlocale(LC_CTYPE, "C");
    unsetenv("DORVAN_PRINTER");
    std::ifstream in(out, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, "\r\n     a\xA4o\f\r");
}

TEST_F(Help, RelatedEntriesAreThePiecesBetweenCommas) {
    const struct {
        std::string related;
        int entries;
    } cases[] = {
        {"Dos", 1},
        {"Uno,,Dos", 3},
        {"Dos,", 2},                       // the field's blanks after the comma are an entry
        {std::string(253, 'x') + ",", 1},  // a comma at the very end adds none
    };
    std::vector<Topic> topics;
    for (const auto& c : cases) topics.push_back({"Tema", {"texto"}, c.related});
    makeTable(topics);
    std::vector<int> shown;
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (size_t d = 0; d < i; ++d) hd->key(K_DOWN);
        hd->key(K_ENTER).key(K_RIGHT).key('A').key(K_END).check([&](const Frame& f) {
            int last = 0;
            for (int r = 10; r <= 14; ++r)
                if (f.screen->at(r, 12).attr == 0x0F) last = r - 9;
            shown.push_back(last);
        });
        hd->key(K_ESC);  // out of the list: back to the index
    }
    hd->key(K_ESC);
    HLPMANAGER("CURSO");
    std::vector<int> expected;
    for (const auto& c : cases) expected.push_back(c.entries);
    EXPECT_EQ(shown, expected);
}

}  // namespace
}  // namespace dorvan
