// The topic file under attack: links planted at its name or beside it, and
// two instances saving the same topic number at once.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "../support/files.hpp"
#include "../support/headless_fixture.hpp"
#include "../support/small_disk.hpp"
#include "help/help.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/atomic_file.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    return testing::readBytes(p.string());
}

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

// The topic's name taken by a folder, a pipe, a socket or a device: the
// save is refused with its cause, the thing there is left as it was, and
// the program goes on.
TEST_F(ExportFile, ANameThatIsNoFileIsRefusedAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<bool()> make;
        const char* reason;
    };
    int sock = -1;
    const Case cases[] = {
        {"folder", [] { return fs::create_directory("HG000000.TXT"); }, "ES UNA CARPETA"},
        {"pipe", [] { return mkfifo("HG000000.TXT", 0644) == 0; }, "ES UNA TUBER"},
        {"socket",
         [&] {
             sock = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             std::strcpy(a.sun_path, "HG000000.TXT");
             return bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
         },
         "ES UN SOCKET"},
        {"device",
         [] { return geteuid() == 0 && mknod("HG000000.TXT", S_IFCHR | 0666, makedev(1, 3)) == 0; },
         "ES UN DISPOSITIVO"},
    };
    for (const auto& c : cases) {
        fs::remove_all("HG000000.TXT");
        if (!c.make()) continue;  // a device needs root
        struct stat before, after;
        ASSERT_EQ(lstat("HG000000.TXT", &before), 0);
        bool refused = false;
        auto& display = startHeadless();
        display.key('S');  // overwrite it? yes
        display.after(30).check([&](const Frame& f) {
            std::string all;
            for (int r = 0; r < 25; ++r) all += rowText(*f.screen, r, 0, 80);
            for (auto& ch : all)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            refused = all.find("NO SE HA PODIDO GRABAR HG000000.TXT") != std::string::npos &&
                      all.find(c.reason) != std::string::npos;
        });
        display.key(K_ENTER);
        HLPTEXTO({"tema"});
        EXPECT_TRUE(refused) << c.what;
        ASSERT_EQ(lstat("HG000000.TXT", &after), 0);
        EXPECT_EQ(before.st_ino, after.st_ino) << c.what;
        EXPECT_EQ(before.st_mode, after.st_mode) << c.what;
        EXPECT_EQ(others({"HG000000.TXT"}), std::vector<std::string>{}) << c.what;
        if (sock >= 0) close(sock);
        sock = -1;
    }
}

// New files of a save killed before its rename go at the next save of the
// same file; those of a program still running stay.
TEST_F(ExportFile, LeftoversOfAKilledSaveGoAtTheNextSave) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string dead = ".HG000000.TXT." + std::to_string(gone) + ".AbCdEfGhIjKl";
    const std::string live = ".HG000000.TXT." + std::to_string(getpid()) + ".AbCdEfGhIjKl";
    const std::string other = ".HG000001.TXT." + std::to_string(gone) + ".AbCdEfGhIjKl";
    for (const auto& n : {dead, live, other}) std::ofstream(n) << "a medias";
    save({"tema"});
    EXPECT_EQ(contents("HG000000.TXT"), "tema\r\n");
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live)) << "a running program's file is left alone";
    EXPECT_TRUE(fs::exists(other)) << "another topic's file is left alone";
}

// On a full disk the save is reported with its cause, and the old topic
// file stays whole; no new file is left.
TEST_F(ExportFile, OnAFullDiskTheOldFileStays) {
    testing::SmallDisk disk;
    if (!disk.ok()) GTEST_SKIP() << disk.why;
    fs::current_path(disk.path);
    std::ofstream("HG000000.TXT") << "viejo";
    disk.fill();
    bool reported = false;
    auto& display = startHeadless();
    display.key('S');
    display.after(30).check([&](const Frame& f) {
        std::string all;
        for (int r = 0; r < 25; ++r) all += rowText(*f.screen, r, 0, 80);

        reported = all.find("NO SE HA PODIDO GRABAR") != std::string::npos &&
                   all.find(CP850("no queda espacio en el disco")) != std::string::npos;
    });
    display.key(K_ENTER);
    HLPTEXTO(std::vector<std::string>(200, std::string(60, 'n')));
    disk.free();
    EXPECT_TRUE(reported);
    EXPECT_EQ(contents("HG000000.TXT"), "viejo");
    EXPECT_EQ(others({"HG000000.TXT"}), std::vector<std::string>{});
    fs::current_path(dir / "work");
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
