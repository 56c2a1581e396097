// Back (Backspace in the viewer) through every way a topic is reached, in one
// subject and across subjects.
#include <gtest/gtest.h>

#include <functional>

#include "help/history.hpp"
#include "help_fixture.hpp"

namespace dorvan {
namespace {

class Back : public Help {
protected:
    void SetUp() override {
        Help::SetUp();
        std::vector<std::string> tres = numbered(30, 300);
        tres[19] = "linea 320 clave";
        makeTable({{"Uno", numbered(30, 100), "Tres, FUNCIONS:DBEDIT()"},
                   {"Dos", numbered(30, 200), ""},
                   {"Tres", tres, ""}},
                  "HELPCLIP");
        makeTable({{"ACHOICE() Elige de una lista", numbered(30, 800), ""},
                   {"DBEDIT() Examina registros", numbered(30, 900), ""}},
                  "FUNCIONS");
    }
    // The number on the text area's first row: the topic's base plus the
    // first line shown; -1 after a tone.
    std::function<void(const Frame&)> note() {
        return [this](const Frame& f) {
            if (hd->tones().size() > tones) views.push_back(-1);
            tones = hd->tones().size();
            views.push_back(lineOn(*f.screen, 7));
        };
    }
    HeadlessDisplay& down(int n) {
        for (int i = 0; i < n; ++i) hd->key(K_DOWN);
        return *hd;
    }
    HeadlessDisplay& button(char hot) { return hd->key(K_RIGHT).key(hot); }
    std::vector<int> run() {
        hd->key(K_ESC);
        tones = hd->tones().size();
        HLPMANAGER("HELPCLIP");
        return views;
    }
    std::vector<int> views;
    size_t tones = 0;
};

TEST_F(Back, ReturnsThroughTheNextAndPreviousButtonsToTheLineRead) {
    hd->key(K_ENTER);
    down(5).check(note());
    button('>').check(note());
    button('>');
    down(3).check(note());
    button('<').check(note());
    for (int i = 0; i < 4; ++i) hd->key(K_BS).check(note());
    EXPECT_EQ(run(), (std::vector<int>{106, 201, 304, 201, 304, 201, 106, -1, 106}));
}

TEST_F(Back, ReturnsFromATopicChosenInTheIndexAndFromASearchHit) {
    hd->key(K_ENTER);
    down(3).check(note());
    button('I').key(K_DOWN).key(K_DOWN).key(K_ENTER).check(note());
    hd->key(K_BS).check(note());
    button('B').text("clave").key(K_ENTER).check(note());  // line 20 of Tres, rows from 15
    hd->key(K_BS).check(note());
    EXPECT_EQ(run(), (std::vector<int>{104, 301, 104, 315, 104}));
}

TEST_F(Back, ReturnsFromARelatedTopicAndFromAnotherSubjectsTopic) {
    hd->key(K_ENTER).check(note());
    button('A').key(K_ENTER).check(note());  // "Tres"
    hd->key(K_BS);
    hd->key(K_DOWN).check(note());
    button('A').key(K_DOWN).key(K_ENTER).check(note());  // FUNCIONS:DBEDIT()
    down(4);
    button('<').check(note());  // FUNCIONS' own previous topic
    hd->key(K_BS).check(note());
    hd->key(K_BS).check(note());  // back in HELPCLIP, where it was read
    hd->key(K_BS).check(note());  // nothing more: the tone
    EXPECT_EQ(run(), (std::vector<int>{101, 301, 102, 901, 801, 905, 102, -1, 102}));
}

TEST_F(Back, LeavingAnotherSubjectsTopicWithEscComesBackAsIfNeverLeft) {
    hd->key(K_ENTER);
    button('A').key(K_DOWN).key(K_ENTER).check(note());
    hd->key(K_ESC).check(note());  // the related subject's visit ends
    hd->key(K_BS).check(note());   // nothing was left on the history
    button('>').check(note());     // still a visit to HELPCLIP
    EXPECT_EQ(run(), (std::vector<int>{901, 101, -1, 101, 201}));
    EXPECT_EQ(HelpModule::get().open.size(), 0u);
}

TEST_F(Back, KeepsMoreThanFiftyStepsForTheWholeRun) {
    std::vector<Topic> many;
    for (int i = 1; i <= 61; ++i)
        many.push_back({"Tema " + std::to_string(i), numbered(3, 100 * i), ""});
    makeTable(many, "HELPCLIP");
    hd->key(K_ENTER);
    for (int i = 0; i < 60; ++i) button('>');
    for (int i = 0; i < 61; ++i) hd->key(K_BS).check(note());
    std::vector<int> want;
    for (int i = 60; i >= 1; --i) want.push_back(100 * i + 1);
    want.push_back(-1);
    want.push_back(101);
    std::vector<int> got = run();
    EXPECT_EQ(got.size(), want.size());
    for (size_t i = 0; i < std::min(got.size(), want.size()); ++i) EXPECT_EQ(got[i], want[i]) << i;
}

// The history outlives a visit: a topic of a subject left with Esc opens
// again in a visit of its own, and leaving it comes back.
TEST_F(Back, ReachesATopicOfAnEarlierVisit) {
    hd->key(K_ENTER);
    down(2);
    hd->key(K_ESC);  // the visit ends
    HLPMANAGER("HELPCLIP");
    hd->key(K_ENTER).check(note());
    hd->key(K_BS).check(note());  // HELPCLIP's first topic, in a visit over this one
    hd->key(K_ESC).check(note());
    hd->key(K_ESC);
    HLPMANAGER("FUNCIONS");
    EXPECT_EQ(views, (std::vector<int>{801, 103, 801}));
}

// An entry of another subject that names nothing changes nothing; one that
// names its own subject is found there by the same rule.
TEST_F(Back, CrossEntriesThatNameNothingOrTheirOwnSubject) {
    makeTable({{"Uno", numbered(30, 100), "FUNCIONS:NADA(), HELPCLIP: dos, FUNCIONS:dbedit"},
               {"Dos", numbered(30, 200), ""}},
              "HELPCLIP");
    hd->key(K_ENTER);
    button('A').key(K_ENTER).check(note());              // nothing: the topic as it was
    button('A').key(K_DOWN).key(K_ENTER).check(note());  // HELPCLIP's "Dos"
    hd->key(K_BS).check(note());
    button('A').key(K_DOWN).key(K_DOWN).key(K_ENTER).check(note());  // without the "()"
    hd->key(K_BS).check(note());
    EXPECT_EQ(run(), (std::vector<int>{101, 201, 101, 901, 101}));
}

}  // namespace
}  // namespace dorvan
