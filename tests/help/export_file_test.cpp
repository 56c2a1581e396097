// The topic file under attack: links planted at its name or beside it, and
// two instances saving the same topic number at once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../support/files.hpp"
#include "../support/headless_fixture.hpp"
#include "help/help.hpp"
#include "runtime/console/atomic_file.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) { return testing::readBytes(p.string()); }

class ExportFile : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        char tmpl[] = "/tmp/dorvan-export-XXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directory(dir / "work");
        old = fs::current_path();
        fs::current_path(dir / "work");
        oldMask = umask(022);
    }
    void TearDown() override {
        umask(oldMask);
        fs::current_path(old);
        fs::remove_all(dir);
    }
    // Saves a topic with no table open: the file is HG000000.TXT. "Sí" is
    // queued for the overwrite question, on a fresh display each time.
    static void save(const std::vector<std::string>& lines) {
        startHeadless().key('S');
        HLPTEXTO(lines);
    }
    // Files of the folder other than the ones named.
    static std::vector<std::string> others(const std::vector<std::string>& known) {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator("."))
            if (std::find(known.begin(), known.end(), e.path().filename()) == known.end())
                v.push_back(e.path().filename());
        return v;
    }
    fs::path dir, old;
    mode_t oldMask = 022;
};

TEST_F(ExportFile, ALinkPlantedBesideTheFileIsNeverFollowed) {
    std::ofstream(dir / "victim", std::ios::binary) << "secreto";
    fs::create_symlink(dir / "victim", "HG000000.TXT.tmp");
    save({"uno", "dos"});
    EXPECT_EQ(contents(dir / "victim"), "secreto");
    EXPECT_FALSE(fs::is_symlink("HG000000.TXT"));
    EXPECT_EQ(contents("HG000000.TXT"), "uno\r\ndos\r\n");
    EXPECT_TRUE(fs::is_symlink("HG000000.TXT.tmp")) << "the planted link is left alone";
    EXPECT_EQ(others({"HG000000.TXT", "HG000000.TXT.tmp"}), std::vector<std::string>{})
        << "nothing left beside the file";
}

TEST_F(ExportFile, ALinkAtTheFilesNameIsReplacedNotFollowed) {
    std::ofstream(dir / "victim", std::ios::binary) << "secreto";
    fs::create_symlink(dir / "victim", "HG000000.TXT");
    save({"tema"});
    EXPECT_EQ(contents(dir / "victim"), "secreto");
    EXPECT_FALSE(fs::is_symlink("HG000000.TXT"));
    EXPECT_EQ(contents("HG000000.TXT"), "tema\r\n");
}

TEST_F(ExportFile, PermissionsOfAnExistingFileAreKept) {
    struct Case {
        const char* what;
        int before;  // -1: no file yet
        mode_t after;
    };
    const Case cases[] = {
        {"a new file", -1, 0644},
        {"kept private", 0600, 0600},
        {"shared with the group", 0664, 0664},
    };
    for (const auto& c : cases) {
        fs::remove("HG000000.TXT");
        if (c.before >= 0) {
            std::ofstream("HG000000.TXT") << "viejo";
            ASSERT_EQ(chmod("HG000000.TXT", static_cast<mode_t>(c.before)), 0);
        }
        save({"nuevo"});
        struct stat st;
        ASSERT_EQ(stat("HG000000.TXT", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after) << c.what;
        EXPECT_EQ(contents("HG000000.TXT"), "nuevo\r\n") << c.what;
    }
}

TEST_F(ExportFile, AFailedWriteLeavesTheOldFile) {
    std::ofstream("HG000000.TXT") << "viejo";
    // A file size limit stands in for a full disk, in a child process.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        bool ok = writeFileAtomic("HG000000.TXT", std::string(5000, 'n'));
        _exit(ok ? 1 : errno == EFBIG ? 0 : 2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported written; 2: another error";
    EXPECT_EQ(contents("HG000000.TXT"), "viejo");
    // A folder that does not exist is a failure too.
    EXPECT_FALSE(writeFileAtomic("no/such/HG000000.TXT", "nuevo"));
    EXPECT_EQ(others({"HG000000.TXT"}), std::vector<std::string>{}) << "nothing left beside it";
}

// Two instances saving the same topic number in one folder, many times:
// whoever reads the file at any moment finds one topic or the other, whole.
TEST_F(ExportFile, TwoInstancesSavingAtOnceLeaveOneTopicWhole) {
    auto topic = [](char c) { return std::vector<std::string>(20, std::string(3000, c)); };
    auto bytes = [&](char c) {
        std::string s;
        for (const auto& l : topic(c)) s += l + "\r\n";
        return s;
    };
    const std::string a = bytes('a'), b = bytes('b');
    const int kRounds = 300;
    pid_t kids[2];
    for (int k = 0; k < 2; ++k) {
        kids[k] = fork();
        ASSERT_GE(kids[k], 0);
        if (kids[k] == 0) {
            try {
                for (int i = 0; i < kRounds; ++i) save(topic(k == 0 ? 'a' : 'b'));
            } catch (...) {
                _exit(2);
            }
            _exit(0);
        }
    }
    int reads = 0, torn = 0;
    std::string seen;
    bool ended[2] = {false, false};
    int status[2] = {-1, -1};
    while (!ended[0] || !ended[1]) {
        for (int k = 0; k < 2; ++k)
            if (!ended[k] && waitpid(kids[k], &status[k], WNOHANG) == kids[k]) ended[k] = true;
        // Once there, the file never goes away: a rename replaces it.
        const bool there = fs::exists("HG000000.TXT");
        const std::string s = contents("HG000000.TXT");
        if (there) {
            ++reads;
            if (s != a && s != b) {
                ++torn;
                if (seen.empty()) seen = s.substr(0, 20) + "... " + std::to_string(s.size());
            }
        }
    }
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(WIFEXITED(status[k]));
        EXPECT_EQ(WEXITSTATUS(status[k]), 0);
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads; first: " << seen;
    const std::string last = contents("HG000000.TXT");
    EXPECT_TRUE(last == a || last == b);
    EXPECT_EQ(others({"HG000000.TXT"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace dorvan
