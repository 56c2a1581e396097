// Printing to spoolers and devices that do not behave: a FIFO nobody
// reads, a spooler that never ends, a file system that fills up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "../support/files.hpp"
#include "../support/headless_fixture.hpp"
#include "help/help.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/printer.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    return testing::readBytes(p.string());
}

// True once the process is gone (or only a zombie waiting for init).
bool gone(pid_t pid) {
    for (int i = 0; i < 500; ++i) {
        if (kill(pid, 0) != 0 && errno == ESRCH) return true;
        std::string stat = contents("/proc/" + std::to_string(pid) + "/stat");
        auto close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z')
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

pid_t pidIn(const fs::path& p) {
    for (int i = 0; i < 500; ++i) {
        std::string s = contents(p);
        if (!s.empty() && s.back() == '\n') return static_cast<pid_t>(std::stol(s));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

class Print : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        char tmpl[] = "/tmp/dorvan-print-XXXXXX";
        dir = mkdtemp(tmpl);
        fs::create_directory(dir / "bin");
        const char* p = std::getenv("PATH");
        oldPath = p ? p : "";
        setenv("PATH", ((dir / "bin").string() + ":" + oldPath).c_str(), 1);
        unsetenv("DORVAN_PRINTER");
        unsetenv("DORVAN_PRINT");
        alarm(60);  // a hang ends the test program instead of the run
    }
    void TearDown() override {
        alarm(0);
        // A spooler of ours left by a failed check goes with the test.
        for (const char* f : {"lp.pid", "sleep.pid"}) {
            std::string s = contents(dir / f);
            if (s.empty()) continue;
            // Only while it is ours: its PATH names our folder.
            const pid_t pid = static_cast<pid_t>(std::stol(s));
            if (contents("/proc/" + std::to_string(pid) + "/environ").find(dir.string()) !=
                std::string::npos)
                kill(pid, SIGKILL);
        }
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("DORVAN_PRINTER");
        unsetenv("DORVAN_PRINT");
        fs::remove_all(dir);
    }
    // A spooler of our own, first on PATH.
    void spooler(const std::string& body) {
        fs::path lp = dir / "bin" / "lp";
        std::ofstream(lp) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(lp, fs::perms::owner_all);
    }
    // One that never ends, with a child of its own.
    void sleepingSpooler() {
        spooler("echo $$ > '" + (dir / "lp.pid").string() + "'\nsleep 1000 &\necho $! > '" +
                (dir / "sleep.pid").string() + "'\nwait");
    }
    static bool shows(const Screen& s, const std::string& what) {
        for (int r = 0; r <= MAXROW; ++r)
            if (rowText(s, r, 0, 80).find(what) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
    std::string oldPath;
};

TEST_F(Print, TheSpoolerTakesTheJobWhole) {
    spooler("cat > '" + (dir / "job").string() + "'");
    ASSERT_TRUE(ISPRINTER());
    // The bar runs its second while the job goes to the spooler; no failure
    // report follows (it would wait for a key the script does not give).
    bool printing = false;
    hd->after(0.5).check([&](const Frame& f) { printing = shows(*f.screen, "IMPRIMIENDO"); });
    HLPPRINT({"uno", "dos"});
    EXPECT_TRUE(printing);
    EXPECT_FALSE(shows(live(), "NO SE HA PODIDO"));
    EXPECT_EQ(contents(dir / "job"), "\r\n     uno\r\n     dos\f\r");
}

// One topic line with accents, a frame, a glyph below 32 and a run of
// colour markup, to each of the three places a job can go.
TEST_F(Print, TheSpoolerGetsUtf8TextUnlessRawAndADeviceGetsCodePage850) {
    const std::string line = CP850("^3Año¿ñ┌─┐║^Z") + "\x10";
    const std::string cp850 = "\r\n     " + CP850("Año¿ñ┌─┐║") + "\x10\f\r";
    const struct {
        const char* mode;  // DORVAN_PRINT, or a DORVAN_PRINTER file when null
        std::string args;
        std::string bytes;
    } cases[] = {
        {"", "-s -o document-format=text/plain;charset=utf-8", "\r\n     Año¿ñ┌─┐║►\f\r"},
        {"RAW", "-s -o raw", cp850},
        {nullptr, "", cp850},
    };
    spooler("echo \"$@\" > '" + (dir / "args").string() + "'\ncat > '" + (dir / "job").string() +
            "'");
    for (const auto& c : cases) {
        fs::remove(dir / "job");
        fs::remove(dir / "args");
        if (c.mode)
            setenv("DORVAN_PRINT", c.mode, 1);
        else
            setenv("DORVAN_PRINTER", (dir / "job").c_str(), 1);
        HLPPRINT({line});
        EXPECT_EQ(contents(dir / "job"), c.bytes) << (c.mode ? c.mode : "file");
        std::string args = contents(dir / "args");
        EXPECT_EQ(args, c.args.empty() ? "" : c.args + "\n") << (c.mode ? c.mode : "file");
        unsetenv("DORVAN_PRINT");
        unsetenv("DORVAN_PRINTER");
    }
}

TEST_F(Print, ASpoolerThatNeverEndsIsStoppedAtTheLimit) {
    sleepingSpooler();
    int percent = -1;
    bool reported = false;
    // The topic's bar is done at 1 s; the wait for the spooler starts then.
    hd->after(1 + kSpoolerLimit / 2).check([&](const Frame& f) {
        if (shows(*f.screen, "IMPRIMIENDO"))
            percent = std::atoi(rowText(*f.screen, 10, 61, 3).c_str());
    });
    hd->after(kSpoolerLimit / 2 + 5).check([&](const Frame& f) {
        reported = shows(*f.screen, "NO SE HA PODIDO IMPRIMIR");
    });
    hd->key(K_ENTER);
    HLPPRINT({"uno"});
    EXPECT_GE(percent, 40) << "the bar counts the time waited";
    EXPECT_LE(percent, 60);
    EXPECT_TRUE(reported);
    pid_t lp = pidIn(dir / "lp.pid"), child = pidIn(dir / "sleep.pid");
    ASSERT_GT(lp, 0);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(gone(lp)) << "the spooler is left running";
    EXPECT_TRUE(gone(child)) << "the spooler's own child is left running";
}

TEST_F(Print, TheSpoolerDoesNotOutliveTheProgram) {
    sleepingSpooler();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGTERM, SIG_DFL);
        printerWrite("trabajo");
        printerFlush();
        _exit(0);
    }
    pid_t lp = pidIn(dir / "lp.pid"), child = pidIn(dir / "sleep.pid");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the program ends as the signal says";
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    ASSERT_GT(lp, 0);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(gone(lp));
    EXPECT_TRUE(gone(child));
}

TEST_F(Print, ADeviceThatTakesNothingFailsWithoutWaitingForEver) {
    struct Case {
        const char* what;
        bool reader;   // a reader holds the FIFO open, never reading
        size_t lines;  // enough lines fill the FIFO
    };
    const Case cases[] = {
        {"a FIFO nobody reads", false, 3},
        {"a FIFO whose reader stopped", true, 2000},
    };
    for (const auto& c : cases) {
        fs::path fifo = dir / "lpt";
        fs::remove(fifo);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        int reader = c.reader ? open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        setenv("DORVAN_PRINTER", fifo.c_str(), 1);
        start({});
        bool reported = false;
        hd->after(3 * kSpoolerLimit).check([&](const Frame& f) {
            reported = shows(*f.screen, "NO SE HA PODIDO IMPRIMIR");
        });
        hd->key(K_ENTER);
        HLPPRINT(std::vector<std::string>(c.lines, std::string(60, 'x')));
        EXPECT_TRUE(reported) << c.what;
        if (reader >= 0) close(reader);
    }
}

TEST_F(Print, AFailedPrintToAFileLeavesItAsItWas) {
    fs::path out = dir / "printer.out";
    std::ofstream(out, std::ios::binary) << "anterior\r\n";
    setenv("DORVAN_PRINTER", out.c_str(), 1);
    // A file size limit stands in for a full disk, in a child process.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{100, 100};
        setrlimit(RLIMIT_FSIZE, &small);
        printerWrite(std::string(5000, 'p'));
        _exit(printerFlush() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failure is reported";
    EXPECT_EQ(contents(out), "anterior\r\n");
    // A device that is full fails as well.
    setenv("DORVAN_PRINTER", "/dev/full", 1);
    printerWrite("p");
    EXPECT_FALSE(printerFlush());
    // And a job that fits is appended.
    setenv("DORVAN_PRINTER", out.c_str(), 1);
    printerWrite("siguiente");
    EXPECT_TRUE(printerFlush());
    EXPECT_EQ(contents(out), "anterior\r\nsiguiente");
}

}  // namespace
}  // namespace dorvan
