// A packing process killed at any moment leaves the old table or the new
// one, whole, and an index that agrees with it once opened.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>

#include "runtime/tables/dbf_header.hpp"
#include "runtime/tables/table.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

using testing::TempDir;

constexpr uint32_t kRecords = 30000;

// Record i holds its own number; every third one is deleted.
void writeFixture(const std::string& path) {
    DbfHeader h = makeDbfHeader({{"NAME", 'C', 30, 0, 0}, {"N", 'N', 8, 0, 0}}, "P.DBF");
    h.count = kRecords;
    std::string bytes = encodeDbfHeader(h);
    for (uint32_t i = 1; i <= kRecords; ++i) {
        std::string name = "r" + std::to_string((i * 7919u) % kRecords);
        name.resize(30, ' ');
        bytes += (i % 3 == 0 ? '*' : ' ') + name + formatNumber(i, 8, 0);
    }
    bytes += '\x1A';
    testing::writeBytes(path, bytes);
}

void sleepMicros(long us) {
    timespec ts{us / 1000000, (us % 1000000) * 1000};
    nanosleep(&ts, nullptr);
}

TEST(PackKill, TheTableIsWholeAfterAKillAtAnyMoment) {
    TempDir dir;
    writeFixture(dir / "P.DBF");
    {
        Table t;
        t.open(dir / "P.DBF");
        t.createIndex(dir / "P.NTX", "NAME");
    }
    // Time one whole pack in a child first, to spread the kills over it.
    auto packInChild = [&] {
        pid_t pid = fork();
        if (pid == 0) {
            try {
                Table t;
                t.open(dir / "P.DBF");
                t.setIndex(dir / "P.NTX");
                t.pack();
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        return pid;
    };
    std::string original = testing::readBytes(dir / "P.DBF");
    timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    pid_t pid = packInChild();
    int status = 0;
    waitpid(pid, &status, 0);
    clock_gettime(CLOCK_MONOTONIC, &b);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    long total = (b.tv_sec - a.tv_sec) * 1000000 + (b.tv_nsec - a.tv_nsec) / 1000;

    int sawOld = 0, sawNew = 0;
    // Kills spread up to well past the measured time, so a slower child
    // under load is still seen both before and after its switch.
    for (int k = 0; k < 32; ++k) {
        testing::writeBytes(dir / "P.DBF", original);
        {
            Table t;
            t.open(dir / "P.DBF");
            t.setIndex(dir / "P.NTX");  // brings the index back in step
        }
        pid = packInChild();
        sleepMicros(total * k / 12);
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);

        Table t;
        t.open(dir / "P.DBF");
        uint32_t n = t.lastRec();
        ASSERT_TRUE(n == kRecords || n == kRecords - kRecords / 3) << "records: " << n;
        bool packed = n != kRecords;
        (packed ? sawNew : sawOld)++;
        // Every record readable and the expected one.
        uint32_t expect = 0;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            do ++expect;
            while (packed && expect % 3 == 0);
            ASSERT_EQ(t.getNumber(1), expect) << "record " << t.recNo();
            ASSERT_EQ(t.deleted(), !packed && expect % 3 == 0);
        }
        ASSERT_EQ(t.recNo(), n + 1);
        t.setIndex(dir / "P.NTX");
        uint32_t walked = 0;
        for (t.goTop(); !t.eof(); t.skip(1)) ++walked;
        EXPECT_EQ(walked, n);
        // The killed process's unfinished new files are gone once reopened.
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            (void)e;
            ++files;
        }
        EXPECT_EQ(files, 2);
    }
    // The kills fell both before and after the switch.
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0);
}

}  // namespace
}  // namespace dorvan
