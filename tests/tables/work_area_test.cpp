// The routines of the work area, with failures going to the default
// failure report on the headless display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "../support/headless_fixture.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/tables/tables.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

class WorkAreaTest : public testing::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        WorkArea::get().reset();
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override {
        WorkArea::get().reset();
        std::filesystem::current_path(old);
    }
    testing::TempDir dir;
    std::filesystem::path old;
};

TEST_F(WorkAreaTest, KeyTableRoutinesAsTheBrowserUsesThem) {
    DBCREATE("TECLAS",
             {{"TECLA", 'C', 20, 0, 0}, {"DEFINE", 'C', 16, 0, 0}, {"CODIGO", 'N', 4, 0, 0}});
    DBUSEAREA("TECLAS");
    for (auto [t, d, c] :
         {std::tuple{"F1", "K_F1", 28}, {"Esc", "K_ESC", 27}, {"Alt-A", "K_ALT_A", 286}}) {
        DBAPPEND();
        FIELDPUT("TECLA", t);
        FIELDPUT("define", d);
        FIELDPUT("CODIGO", static_cast<double>(c));
    }
    DBCREATEINDEX("TECLAS", "UPPER(TECLA)");
    DBCLOSEAREA();

    DBUSEAREA("TECLAS");
    DBSETINDEX("TECLAS");
    EXPECT_EQ(FIELDNAMES(), (std::vector<std::string>{"TECLA", "DEFINE", "CODIGO"}));
    EXPECT_EQ(FIELDPOS("CODIGO"), 3);
    FieldBlock code = FIELDBLOCK("codigo");
    EXPECT_EQ(code.type, 'N');
    EXPECT_EQ(code.len, 4);
    DBGOTOP();
    EXPECT_EQ(FIELDTEXT("TECLA").substr(0, 5), "Alt-A");
    EXPECT_EQ(code.getNumber(), 286);
    code.put("  12");
    EXPECT_EQ(code.get(), "  12");
    DBSKIP();
    EXPECT_EQ(RECNO(), 2);  // Esc
    DBDELETE();
    EXPECT_TRUE(DELETED());
    DBPACK();
    EXPECT_EQ(LASTREC(), 2);
    DBGOBOTTOM();
    EXPECT_EQ(FIELDTEXT("DEFINE").substr(0, 4), "K_F1");
    DBSKIP();
    EXPECT_TRUE(DBEOF());
    EXPECT_EQ(RECNO(), 3);
    DBCLOSEALL();
    EXPECT_FALSE(USED());
    EXPECT_EQ(RECNO(), 0);
}

TEST_F(WorkAreaTest, ADottedFolderIsNoExtension) {
    std::filesystem::create_directory(".local");
    Table::create(".local/KEYS", {{"NAME", 'C', 8, 0, 0}});
    Table t;
    t.open(".local/KEYS.DBF", false, false);
    t.createIndex(".local/KEYS", "NAME");
    EXPECT_TRUE(std::filesystem::exists(".local/KEYS.DBF"));
    EXPECT_TRUE(std::filesystem::exists(".local/KEYS.NTX"));
}

TEST_F(WorkAreaTest, AMissingTableGivesTheOpenErrorReport) {
    hd->key(K_ENTER);  // "Quit"
    EXPECT_THROW(DBUSEAREA("HELPCLIP"), ProgramExit);
    const std::string& r = Console::get().exitReport;
    EXPECT_NE(r.find("Error DBFNTX/1001"), std::string::npos) << r;
    EXPECT_NE(r.find("Open error: HELPCLIP.DBF"), std::string::npos) << r;
    EXPECT_NE(r.find("(DOS Error 2)"), std::string::npos) << r;
    EXPECT_NE(r.find("Called from DBUSEAREA"), std::string::npos) << r;
}

TEST_F(WorkAreaTest, ALockedTableCanBeRetried) {
    DBCREATE("T", {{"A", 'C', 3, 0, 0}});
    Table other;
    other.open("T.DBF");  // another program holds it
    // Retry is the second choice: it fails again, then the holder lets go.
    hd->key(K_RIGHT).key(K_ENTER).check([&](const Frame&) { other.close(); });
    hd->key(K_RIGHT).key(K_ENTER);
    DBUSEAREA("T");
    EXPECT_TRUE(USED());
}

TEST_F(WorkAreaTest, HelpTablesOpenSharedAndReadOnlyTogether) {
    DBCREATE("H", {{"TITULO", 'C', 64, 0, 0}, {"TEXTO", 'M', 10, 0, 0}});
    Table w;
    w.open("H.DBF");
    w.append();
    w.putText(0, "Uno");
    w.putText(1, "linea 1\x8D\nlinea 2");
    w.close();
    Table reader;
    reader.open("H.DBF", true, true);
    DBUSEAREA("H", true, true);
    EXPECT_EQ(HARDCR(FIELDTEXT("TEXTO")), "linea 1\r\nlinea 2");
    EXPECT_EQ(MLCOUNT(FIELDTEXT("TEXTO"), 64), 2);
}

}  // namespace
}  // namespace dorvan
