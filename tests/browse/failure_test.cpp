// A failure raised while the browse draws its rows reaches the screen.
#include "browser_fixture.hpp"

namespace dorvan {
namespace {

using Browser = testing::BrowserTest;

TEST_F(Browser, AFieldMissingFromTheTableShowsTheFailureReport) {
    // The key table with its code field under another name.
    DBCREATE("T", {{"TECLA", 'C', 20, 0, 0}, {"DEFINE", 'C', 16, 0, 0}, {"CODIGX", 'N', 4, 0, 0}});
    DBUSEAREA("T");
    DBAPPEND();
    FIELDPUT("TECLA", "ESC");
    bool shown = false;
    hd->check([&](const Frame& f) {
        shown = shows(*f.screen, "Variable does not exist: CODIGO");
        EXPECT_TRUE(shows(*f.screen, "Quit")) << "the report offers its way out";
    });
    hd->key(K_ENTER);  // Quit
    try {
        DBFBROWSE(5, 5, 20, 75, {"TECLA", "DEFINE", "CODIGO"},
                  {"Tecla", CP850("Definición"), CP850("Código")}, false);
        ADD_FAILURE() << "the browse went on past Quit";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_TRUE(shown) << "the report was not on the screen while it waited";
    EXPECT_NE(Console::get().exitReport.find("Variable does not exist: CODIGO"), std::string::npos);
}

}  // namespace
}  // namespace dorvan
