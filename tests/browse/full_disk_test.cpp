// The key-code table's changes when the disk is full, and the table shown
// for viewing when there is nowhere to keep a copy of one's own: what the
// screen shows is what every reader of the files finds.
#include <cstdlib>
#include <fstream>

#include "../support/files.hpp"
#include "../support/small_disk.hpp"
#include "browser_fixture.hpp"
#include "data_source/help_source.hpp"
#include "data_source/table_image.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;

class FullDisk : public testing::BrowserTest {
protected:
    void TearDown() override {
        WorkArea::get().reset();
        fs::current_path(dir);
        restoreEnv("HOME", home);
        restoreEnv("XDG_DATA_HOME", xdg);
        restoreEnv("DORVAN_DATA", data);
        testing::BrowserTest::TearDown();
    }
    static std::optional<std::string> env(const char* n) {
        const char* v = std::getenv(n);
        return v ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restoreEnv(const char* n, const std::optional<std::string>& v) {
        if (v)
            setenv(n, v->c_str(), 1);
        else
            unsetenv(n);
    }
    // The key-code table built from the sources, and the course's marker.
    static void course(const std::string& at) {
        Diagnostics d;
        writeKeyTable(at, readKeySource(std::string(DORVAN_SOURCE_DIR) + "/data/TECLAS.tsv", d));
        std::ofstream(at + "/HELPCLIP.DBF") << "x";
    }
    std::optional<std::string> home = env("HOME"), xdg = env("XDG_DATA_HOME"),
                               data = env("DORVAN_DATA");
};

// Del on a full disk: the mark goes in, the pack finds no room, and Quit
// ends the program. The mark is taken back on the way out.
TEST_F(FullDisk, ADeleteWhosePackFailsIsTakenBack) {
    testing::SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why;
    fs::current_path(disk.path);
    makeTable(numbered(8), true);
    const std::string dbf = readBytes("T.DBF"), ntx = readBytes("T.NTX");
    disk.fill();
    bool reported = false;
    hd->keys({K_DOWN, K_DEL, K_ENTER});  // record 2, "Borrar Registro", "Sí"
    hd->check([&](const Frame& f) {
        reported =
            shows(*f.screen, "Write error") && shows(*f.screen, "no queda espacio en el disco");
    });
    hd->key(K_ENTER);  // Quit
    try {
        browse();
        ADD_FAILURE() << "the browse went on past Quit";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 1);
    }
    EXPECT_TRUE(reported) << "the failure report with its cause";
    EXPECT_EQ(LASTREC(), 8);
    DBGOTO(2);
    EXPECT_FALSE(DELETED()) << "the record in hand";
    DBCLOSEAREA();
    disk.free();
    EXPECT_EQ(readBytes("T.DBF"), dbf) << "the mark is still on disk";
    EXPECT_EQ(readBytes("T.NTX"), ntx);
    EXPECT_EQ(testing::otherFiles(".", {"T.DBF", "T.NTX"}), std::vector<std::string>{});
}

// The first use copies the table into the user's folder; on a full disk
// the copy fails, is reported with its cause, and leaves nothing there.
TEST_F(FullDisk, AFailedFirstCopyLeavesNoFiles) {
    testing::SmallDisk installed, user;
    if (!installed.ok() || !user.ok()) GTEST_SKIP() << installed.why;
    course(installed.path);
    ASSERT_TRUE(installed.readOnly());
    setenv("DORVAN_DATA", installed.path.c_str(), 1);
    setenv("XDG_DATA_HOME", user.path.c_str(), 1);
    fs::create_directory(user.path + "/dorvan");
    user.fill();
    bool reported = false;
    hd->check([&](const Frame& f) { reported = shows(*f.screen, "no queda espacio en el disco"); });
    hd->keys({K_RIGHT, K_RIGHT, K_ENTER});  // "Default"
    TECLAS();
    EXPECT_TRUE(reported);
    EXPECT_FALSE(USED());
    user.free();
    EXPECT_EQ(testing::otherFiles(user.path + "/dorvan", {}), std::vector<std::string>{});
}

// Without HOME and XDG_DATA_HOME there is no copy of one's own: the table is
// shown where it stands, for viewing, with a notice; Del and Ins answer as
// for any table that cannot be changed.
TEST_F(FullDisk, WithoutAHomeTheTableIsShownForViewing) {
    testing::SmallDisk installed;
    if (!installed.ok()) GTEST_SKIP() << installed.why;
    course(installed.path);
    ASSERT_TRUE(installed.readOnly());
    setenv("DORVAN_DATA", installed.path.c_str(), 1);
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    bool notice = false, first = false;
    int refusals = 0;
    hd->check([&](const Frame& f) {
        notice = shows(*f.screen, "solo de consulta");
        first = !RTRIM(rowText(*f.screen, 8, 6, 20)).empty();
    });
    for (int k : {K_DEL, K_INS}) {
        hd->key(k).check([&](const Frame& f) {
            refusals += shows(*f.screen, "NO PUEDE MODIFICAR DATOS") ? 1 : 0;
        });
        hd->key(K_ENTER);
    }
    hd->key(K_ESC);
    TECLAS();
    EXPECT_TRUE(notice) << "the one-line notice";
    EXPECT_TRUE(first) << "the table is shown";
    EXPECT_EQ(refusals, 2);
    EXPECT_TRUE(Console::get().exitReport.empty());
    EXPECT_FALSE(USED());
}

// A copy of one's own whose index was lost gets it built again.
TEST_F(FullDisk, AUserCopyWithoutItsIndexGetsItBack) {
    // The installed folder must not be writable, or it would be used as it
    // stands: read-only for root, without write permission for others.
    testing::SmallDisk ro;
    std::string installed = dir + "/instalada";
    if (ro.ok()) {
        installed = ro.path;
        course(installed);
        ASSERT_TRUE(ro.readOnly());
    } else {
        fs::create_directories(installed);
        course(installed);
        fs::permissions(installed, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const std::string user = dir + "/usuario";
    fs::create_directories(user + "/dorvan");
    course(user + "/dorvan");
    fs::remove(user + "/dorvan/HELPCLIP.DBF");
    fs::remove(user + "/dorvan/TECLAS.NTX");
    setenv("DORVAN_DATA", installed.c_str(), 1);
    setenv("XDG_DATA_HOME", user.c_str(), 1);
    std::string topKey;
    hd->check([&](const Frame& f) { topKey = RTRIM(rowText(*f.screen, 8, 6, 20)); });
    hd->key(K_ESC);
    TECLAS();
    if (!ro.ok()) fs::permissions(installed, fs::perms::owner_all);
    EXPECT_TRUE(Console::get().exitReport.empty());
    EXPECT_TRUE(fs::exists(user + "/dorvan/TECLAS.NTX"));
    EXPECT_FALSE(topKey.empty());
}

}  // namespace
}  // namespace dorvan
