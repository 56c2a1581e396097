// The name rule shared by related topics, the web edition and the editor.
#include "runtime/codepage/reference_name.hpp"

#include <gtest/gtest.h>

#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

struct NameCase {
    const char* label;
    const char* wanted;
    const char* subject;
    const char* title;
    bool names;
};

class NamesTitle : public ::testing::TestWithParam<NameCase> {};

TEST_P(NamesTitle, MatchesAsTheCourseDoes) {
    const auto& c = GetParam();
    EXPECT_EQ(namesTitle(CP850(c.wanted), CP850(c.title), refKindOf(c.subject)), c.names);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamesTitle,
    ::testing::Values(
        NameCase{"WholeTitle", "dbedit() examina registros", "FUNCIONS",
                 "DBEDIT() Examina registros", true},
        NameCase{"FunctionName", "DBEDIT()", "FUNCIONS", "DBEDIT() Examina registros", true},
        NameCase{"FunctionWithoutParens", "dbedit", "FUNCIONS", "DBEDIT() Examina registros", true},
        NameCase{"OtherFunction", "DBEVAL()", "FUNCIONS", "DBEDIT() Examina registros", false},
        NameCase{"NameInLessonIsNotEnough", "DBEDIT()", "HELPCLIP", "DBEDIT() en la práctica",
                 false},
        NameCase{"CommandWords", "set  relation", "COMANDOS", "SET RELATION", true},
        NameCase{"CommandPrefixIsNot", "SET", "COMANDOS", "SET RELATION", false},
        NameCase{"Directive", "#DEFINE", "COMANDOS", "#define", true},
        NameCase{"DirectiveIsNotAnotherOne", "#define", "COMANDOS", "#undef", false},
        NameCase{"AccentsAside", "Introduccion a la clase Get", "GET",
                 "Introducción a la clase Get", true},
        NameCase{"Trimmed", "  Arrays ", "HELPCLIP", "Arrays", true},
        NameCase{"EmptyNamesNothing", "  ", "HELPCLIP", "", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EntryName, CommandsDirectivesAndIntroductions) {
    const std::pair<const char*, const char*> cases[] = {
        {"SET RELATION", "SET RELATION"},
        {"@...SAY", "@...SAY"},
        {"#define", "#define"},
        {"#xtranslate", "#xtranslate"},
        {"#Define", ""},
        {"#define y #undef", ""},
        {"#", "#"},
        {"Cómo leer esta referencia", ""},
    };
    for (auto [title, name] : cases)
        EXPECT_EQ(entryName(CP850(title), RefKind::Command), name) << title;
}

TEST(CrossRef, SplitsOnlyAtASubjectsName) {
    auto ref = parseCrossRef("FUNCIONS: DBEDIT() ");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->subject, "FUNCIONS");
    EXPECT_EQ(ref->name, "DBEDIT()");
    EXPECT_FALSE(parseCrossRef("Filtros: SET FILTER"));
    EXPECT_FALSE(parseCrossRef("funcions:DBEDIT()"));  // subjects are named in capitals
    EXPECT_FALSE(parseCrossRef("COMANDOS:"));
    EXPECT_FALSE(parseCrossRef("Sin dos puntos"));
}

TEST(SourceNames, FunctionsByTenCharactersCommandsByFourLetters) {
    EXPECT_EQ(functionKey("MemoEdit()"), "MEMOEDIT");
    EXPECT_EQ(functionKey("TRANSFORMAR"), functionKey("TRANSFORMA"));
    EXPECT_NE(functionKey("TRANSFORM"), functionKey("TRANSFORMA"));
    EXPECT_TRUE(commandWordsMatch("repl", "REPLACE"));
    EXPECT_TRUE(commandWordsMatch("INDE ON", "INDEX ON"));
    EXPECT_TRUE(commandWordsMatch("set relation", "SET RELATION"));
    EXPECT_FALSE(commandWordsMatch("REP", "REPLACE"));       // under four letters
    EXPECT_FALSE(commandWordsMatch("REPLACEX", "REPLACE"));  // longer than the word
    EXPECT_FALSE(commandWordsMatch("SET RELA TO", "SET RELATION"));
}

TEST(ReferenceIndex, FindsByTitleNameAndAbbreviation) {
    ReferenceIndex index;
    index.add("FUNCIONS", CP850("Cómo leer esta referencia"), 1);
    index.add("FUNCIONS", CP850("DBEDIT() Examina registros"), 2);
    index.add("FUNCIONS", CP850("DBEDIT() Duplicado"), 3);
    index.add("COMANDOS", "REPLACE", 4);
    index.add("COMANDOS", "REPORT FORM", 5);
    index.add("COMANDOS", "INDEX ON", 6);
    index.add("HELPCLIP", "Arrays", 7);

    ASSERT_NE(index.find("FUNCIONS", "dbedit()"), nullptr);
    EXPECT_EQ(index.find("FUNCIONS", "dbedit()")->id, 2u);  // the first of a name wins
    EXPECT_EQ(index.find("FUNCIONS", CP850("cómo leer esta referencia"))->id, 1u);
    EXPECT_EQ(index.find("HELPCLIP", "DBEDIT()"), nullptr);
    EXPECT_EQ(index.find("HELPCLIP", "arrays")->id, 7u);
    EXPECT_EQ(index.findFunction("DbEdit")->id, 2u);
    EXPECT_EQ(index.findFunction("Arrays"), nullptr);
    EXPECT_EQ(index.findCommand("index  on")->id, 6u);
    EXPECT_EQ(index.findCommand("INDEX"), nullptr);

    auto repl = index.findCommandAbbreviated("REPL");
    ASSERT_EQ(repl.size(), 1u);
    EXPECT_EQ(repl.front()->id, 4u);
    auto rep = index.findCommandAbbreviated("REPO FORM");
    ASSERT_EQ(rep.size(), 1u);
    EXPECT_EQ(rep.front()->id, 5u);
    EXPECT_TRUE(index.findCommandAbbreviated("INDE").empty());  // INDEX ON has two words
}

}  // namespace
}  // namespace dorvan
