// Alt+F3 / F4: one search through every subject, its list, the hit read in
// its own subject, and the way back.
#include <gtest/gtest.h>

#include "help/history.hpp"
#include "help_fixture.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

class CourseSearch : public Help {
protected:
    void SetUp() override {
        Help::SetUp();
        makeTable({{"Uno", numbered(30, 100), ""},
                   {"Dos", {"a", "b", "c", "d", "usa ^3BIN2W()^Z aqui"}, ""}},
                  "HELPCLIP");
        makeTable({{"ACHOICE() Elige", {"nada"}, ""},
                   {"BIN2W() Convierte", {"BIN2W( <cCadena> )", "linea", "ver bin2w"}, ""}},
                  "FUNCIONS");
    }
    static std::string bar(const Screen& s) {
        for (int r = 7; r <= 17; ++r)
            if (s.at(r, 7).attr == 0x0F && s.at(r, 50).attr == 0x0F)
                return RTRIM(textAt(s, r, 8, 40));
        return "";
    }
    std::vector<std::string> seen;
    std::function<void(const Frame&)> rows(int from, int to) {
        return [this, from, to](const Frame& f) {
            for (int r = from; r <= to; ++r) seen.push_back(RTRIM(textAt(f, r, 3, 60)));
        };
    }
    std::function<void(const Frame&)> view() {
        return [this](const Frame& f) {
            seen.push_back(bar(*f.screen) + "|" + std::to_string(lineOn(*f.screen, 7)));
        };
    }
};

TEST_F(CourseSearch, ListsEveryLineOfEverySubjectAndOpensTheHitInItsOwnSubject) {
    hd->key(K_ENTER).key(K_DOWN).key(K_DOWN);
    hd->key(K_F4).text("bin2w").key(K_ENTER).check(rows(4, 7));
    hd->key(K_DOWN).key(K_DOWN).key(K_ENTER).check(view());  // FUNCIONS, line 3 as a bar
    hd->key(K_ESC).check(rows(4, 4));                        // leaving it: the list again
    hd->key(K_UP).key(K_ENTER).check(view());                // FUNCIONS, line 1
    hd->key(K_BS).check(view());  // Back: where the search started, as it was
    hd->key(K_BS).check(view());  // and no further: the tone
    hd->key(K_ESC);
    size_t tones = hd->tones().size();
    HLPMANAGER("HELPCLIP");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "HELPCLIP: Dos: usa BIN2W() aqui",
                        "FUNCIONS: BIN2W() Convierte: BIN2W( <cCadena> )",
                        "FUNCIONS: BIN2W() Convierte: ver bin2w",
                        "",
                        "ver bin2w|0",
                        "HELPCLIP: Dos: usa BIN2W() aqui",
                        "BIN2W( <cCadena> )|0",
                        "|103",
                        "|103",
                    }));
    EXPECT_EQ(hd->tones().size(), tones + 1);
    EXPECT_TRUE(HelpModule::get().open.empty());
}

TEST_F(CourseSearch, FromTheIndexBackComesToTheIndexAndF3GoesOnInTheHitsSubject) {
    hd->key(K_ALT_F3).text("BIN2W").key(K_ENTER).check(rows(4, 5));  // capitals: exact
    hd->key(K_ENTER).check(view());            // HELPCLIP's Dos, over the index
    hd->key(K_F3).key(K_ENTER).check(view());  // the text found goes on: nothing more there
    hd->key(K_BS).check([this](const Frame& f) { seen.push_back(RTRIM(textAt(f, 7, 7, 20))); });
    hd->key(K_F4).text("zzz").key(K_ENTER).check([this](const Frame& f) {
        std::string all;
        for (int r = 0; r < 25; ++r) all += textAt(f, r, 0, 80);
        seen.push_back(all.find("NO EXISTE") != std::string::npos ? "NO EXISTE" : "?");
    });
    hd->key(K_ENTER).key(K_ESC);
    HLPMANAGER("HELPCLIP");
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "HELPCLIP: Dos: usa BIN2W() aqui",
                        "FUNCIONS: BIN2W() Convierte: BIN2W( <cCadena> )",
                        "usa BIN2W() aqui|0",
                        "usa BIN2W() aqui|0",
                        "Uno",
                        "NO EXISTE",
                    }));
}

}  // namespace
}  // namespace dorvan
