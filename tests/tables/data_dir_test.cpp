// Where the course is found, and the user's copy of the key-code table.
#include "runtime/tables/data_dir.hpp"

#include <sys/stat.h>

#include "table_fixture.hpp"

namespace dorvan {
namespace {

using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;
namespace fs = std::filesystem;

void course(const std::string& dir) {
    writeBytes(dir + "/HELPCLIP.DBF", "x");
}

TEST(DataDir, FirstPlaceThatHoldsTheCourseInOrder) {
    TempDir env, cwd, inst;
    struct Case {
        bool envSet, envHas, cwdHas, instHas;
        std::string want;  // "env", "cwd", "inst" or "" for none
    } cases[] = {
        {true, true, true, true, "env"},     {true, false, true, true, "cwd"},
        {false, false, true, true, "cwd"},   {true, false, false, true, "inst"},
        {false, false, false, true, "inst"}, {true, false, false, false, ""},
        {false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        for (const TempDir* d : {&env, &cwd, &inst}) fs::remove(*d / "HELPCLIP.DBF");
        if (c.envHas) course(env.path());
        if (c.cwdHas) course(cwd.path());
        if (c.instHas) course(inst.path());
        DataPlaces p;
        if (c.envSet) p.envDir = env.path();
        p.cwd = cwd.path();
        p.installedDir = inst.path();
        std::optional<std::string> got = findDataDir(p);
        std::string want = c.want == "env"    ? env.path()
                           : c.want == "cwd"  ? cwd.path()
                           : c.want == "inst" ? inst.path()
                                              : "";
        EXPECT_EQ(got.value_or(""), want) << c.envSet << c.envHas << c.cwdHas << c.instHas;
        std::vector<std::string> places = searchedPlaces(p);
        EXPECT_EQ(places.size(), c.envSet ? 3u : 2u);
        EXPECT_EQ(places.back(), inst.path());
    }
}

TEST(DataDir, MarkerFoundInAnyCase) {
    TempDir d;
    EXPECT_FALSE(holdsCourseTables(d.path()));
    writeBytes(d / "helpclip.dbf", "x");
    EXPECT_TRUE(holdsCourseTables(d.path()));
    EXPECT_FALSE(holdsCourseTables(""));
}

TEST(DataDir, UserFolderFollowsXdgDataHome) {
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    std::string home = oldHome ? oldHome : "", xdg = oldXdg ? oldXdg : "";
    struct Case {
        const char* home;
        const char* xdg;
        std::string want;
    } cases[] = {
        {"/h/u", "/x/data", "/x/data/dorvan"},
        {"/h/u", nullptr, "/h/u/.local/share/dorvan"},
        {"/h/u", "", "/h/u/.local/share/dorvan"},
        {"/h/u", "relative/dir",
         "/h/u/.local/share/dorvan"},  // ignored, as the base-directory rules say
    };
    for (const Case& c : cases) {
        setenv("HOME", c.home, 1);
        if (c.xdg)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(DataPlaces::fromProcess().userDir, c.want) << (c.xdg ? c.xdg : "(unset)");
    }
    if (oldHome)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
    if (oldXdg)
        setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(DataDir, InstalledFolderIsBesideTheProgram) {
    DataPlaces p = DataPlaces::fromProcess();
    fs::path exe = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(p.installedDir, (exe.parent_path() / "../share/dorvan").lexically_normal().string());
    EXPECT_EQ(p.cwd, fs::current_path().string());
}

TEST(DataDir, KeyTableWritableOnlyOutsideTheInstalledFolder) {
    TempDir d, other;
    writeBytes(d / "TECLAS.DBF", "t");
    writeBytes(d / "TECLAS.NTX", "i");
    EXPECT_TRUE(keyTableWritable(d.path(), "TECLAS", other.path()));
    EXPECT_TRUE(keyTableWritable(d.path(), "TECLAS", ""));
    // The installed folder is the system's, even for a user who may write it.
    EXPECT_FALSE(keyTableWritable(d.path(), "TECLAS", d.path()));
    EXPECT_FALSE(keyTableWritable(d.path(), "TECLAS", d.path() + "/."));
    fs::remove(d / "TECLAS.NTX");
    EXPECT_FALSE(keyTableWritable(d.path(), "TECLAS", other.path()));
}

TEST(DataDir, CopyIsWholeAndLeavesNoTemporaryFiles) {
    TempDir src, home;
    std::string table(70000, '\0'), index(1500, '\0');
    for (size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char>(i * 7);
    for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<char>(i * 13);
    writeBytes(src / "TECLAS.DBF", table);
    writeBytes(src / "TECLAS.NTX", index);
    const std::string user = home / "a/b/dorvan";
    copyKeyTable(src.path(), user, "TECLAS");
    EXPECT_EQ(readBytes(user + "/TECLAS.DBF"), table);
    EXPECT_EQ(readBytes(user + "/TECLAS.NTX"), index);
    EXPECT_EQ(std::distance(fs::directory_iterator(user), fs::directory_iterator()), 2);
    struct stat st {};
    ASSERT_EQ(::stat((home / "a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // new folders are the user's alone
    // The source is only read.
    EXPECT_EQ(readBytes(src / "TECLAS.DBF"), table);
}

TEST(DataDir, CopyWithoutIndexFailsBeforeTheTableLands) {
    TempDir src, user;
    writeBytes(src / "TECLAS.DBF", "t");
    EXPECT_THROW(copyKeyTable(src.path(), user.path(), "TECLAS"), TableError);
    EXPECT_FALSE(fs::exists(user / "TECLAS.DBF"));
    EXPECT_EQ(std::distance(fs::directory_iterator(user.path()), fs::directory_iterator()), 0);
}

TEST(DataDir, KeyTableWhereItStandsWhenWritable) {
    TempDir d;
    course(d.path());
    writeBytes(d / "TECLAS.DBF", "t");
    writeBytes(d / "TECLAS.NTX", "i");
    setenv("DORVAN_DATA", d.path().c_str(), 1);
    EXPECT_EQ(keyTablePath("TECLAS"), d / "TECLAS");
    EXPECT_EQ(dataTablePath("OOPS"), d / "OOPS");
    unsetenv("DORVAN_DATA");
}

}  // namespace
}  // namespace dorvan
