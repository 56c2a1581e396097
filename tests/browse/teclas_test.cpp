// The key-code table itself, on a copy built from the data sources.
#include <cstdlib>
#include <fstream>

#include "browser_fixture.hpp"
#include "data_source/help_source.hpp"
#include "data_source/table_image.hpp"

namespace dorvan {
namespace {

class Teclas : public testing::BrowserTest {
protected:
    void SetUp() override {
        BrowserTest::SetUp();
        Diagnostics d;
        auto rows = readKeySource(std::string(DORVAN_SOURCE_DIR) + "/data/TECLAS.tsv", d);
        ASSERT_TRUE(d.ok());
        writeKeyTable(dir, rows);
        DBUSEAREA("TECLAS");
        DBSETINDEX("TECLAS");
        count = LASTREC();
        for (DBGOTOP(); !DBEOF(); DBSKIP()) {
            order.push_back(RTRIM(FIELDTEXT("TECLA")));
            codes.push_back(FIELDTEXT("CODIGO"));
        }
        DBCLOSEAREA();
    }
    int count = 0;
    std::vector<std::string> order, codes;
};

TEST_F(Teclas, ShowsTheTableInIndexOrderAndDeletesFromIt) {
    ASSERT_GT(count, 24);
    hd->check([this](const Frame& f) {
        const Screen& s = *f.screen;
        EXPECT_EQ(rowText(s, 6, 48, 6), CP850("Código"));
        for (int k = 1; k <= 12; ++k) {
            EXPECT_EQ(keyOn(s, k), order[static_cast<size_t>(k - 1)]);
            EXPECT_EQ(rowText(s, 7 + k, 48, 4), codes[static_cast<size_t>(k - 1)]);
        }
        EXPECT_EQ(s.at(20, 5).ch, 0xC0);  // the frame's last row
        EXPECT_EQ(rowText(s, 7, 74, 1), "\xC4");
    });
    hd->key(K_ENTER).check(
        [](const Frame& f) { EXPECT_TRUE(shows(*f.screen, "NO PUEDE MODIFICAR DATOS")); });
    hd->key(K_ESC);
    hd->key(K_CTRL_PGDN).check([this](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 12), order.back());
        EXPECT_EQ(cursor(*f.screen).first, 12);
    });
    hd->keys({K_CTRL_PGUP, K_DOWN, K_DEL, K_ENTER}).check([this](const Frame& f) {
        EXPECT_EQ(keyOn(*f.screen, 2), order[2]);
    });
    hd->key(K_ESC);
    TECLAS();
    EXPECT_FALSE(USED());
    EXPECT_EQ(beeps(), 0u);
    DBUSEAREA("TECLAS");
    DBSETINDEX("TECLAS");
    EXPECT_EQ(LASTREC(), count - 1);
    auto expected = order;
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(inOrder(), expected);
}

// A course folder whose key-code table lacks its index is not writable as it
// stands, so the user's copy is tried; the failed copy is reported, and
// "Default" leaves the table closed without a second report.
TEST_F(Teclas, FailedCopyIsReportedOnceAndLeavesNoFiles) {
    namespace fs = std::filesystem;
    const fs::path course = fs::path(dir) / "course", home = fs::path(dir) / "home";
    fs::create_directories(course);
    fs::copy_file(fs::path(dir) / "TECLAS.DBF", course / "TECLAS.DBF");
    std::ofstream(course / "HELPCLIP.DBF") << "x";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("DORVAN_DATA", course.c_str(), 1);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    bool reported = false;
    hd->check([&](const Frame& f) { reported = shows(*f.screen, "TECLAS.NTX"); });
    hd->keys({K_RIGHT, K_RIGHT, K_ENTER});  // "Default"
    TECLAS();
    unsetenv("DORVAN_DATA");
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    EXPECT_TRUE(reported);
    EXPECT_FALSE(USED());
    EXPECT_TRUE(Console::get().exitReport.empty());
    const fs::path user = home / ".local/share/dorvan";
    EXPECT_FALSE(fs::exists(user / "TECLAS.DBF"));
    EXPECT_FALSE(fs::exists(user / "TECLAS.NTX"));
}

}  // namespace
}  // namespace dorvan
