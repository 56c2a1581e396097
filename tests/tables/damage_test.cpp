// Files damaged in ways a reader could be made to pay for: memo texts with
// no end, memo headers pointing far away, special files in a table's place,
// bytes left after the last record, indexes that disagree with their table.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "runtime/console/strings.hpp"
#include "runtime/tables/little_endian.hpp"
#include "runtime/tables/ntx_file.hpp"
#include "runtime/tables/table.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

using testing::failureOf;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// M.DBF with a memo field: record 1 "uno", record 2 "dos" (the last
// block of the memo file).
class Memo : public ::testing::Test {
protected:
    void SetUp() override {
        Table::create(dir / "M.DBF", {{"NAME", 'C', 8, 0, 0}, {"TEXT", 'M', 10, 0, 0}});
        Table t;
        t.open(dir / "M.DBF");
        for (const char* s : {"uno", "dos"}) {
            t.append();
            t.putText(0, s);
            t.putText(1, s);
        }
        t.close();
        dbt = readBytes(dir / "M.DBT");
        ASSERT_EQ(dbt.size(), 3u * 512);
        ASSERT_EQ(dbt.substr(1024, 5), "dos\x1A\x1A");
    }
    // The text of record n, or the failure reading it.
    std::pair<std::string, ErrorInfo> textOf(int n) {
        std::string text;
        ErrorInfo e = failureOf([&] {
            Table t;
            t.open(dir / "M.DBF", true, true);
            t.goTo(n);
            text = t.getText(1);
        });
        return {text, e};
    }
    TempDir dir;
    std::string dbt;
};

TEST_F(Memo, ATextWithNoEndIsReadUpToTheLongestString) {
    struct Case {
        const char* what;
        size_t tail;  // bytes of 'x' after "dos", with no end mark
        bool corrupt;
    };
    const Case cases[] = {
        {"cut after the text", 0, false},
        {"one byte short of the longest string", 65535 - 4, false},
        {"the longest string", 65535 - 3, false},
        {"one byte longer", 65535 - 2, true},
        {"extended by a megabyte", 1 << 20, true},
    };
    for (const auto& c : cases) {
        std::string bytes = dbt.substr(0, 1024) + "dos" + std::string(c.tail, 'x');
        writeBytes(dir / "M.DBT", bytes);
        auto [text, e] = textOf(2);
        if (c.corrupt) {
            EXPECT_EQ(e.description, "Corruption detected") << c.what;
            EXPECT_EQ(e.operation, "M.DBT") << c.what;
        } else {
            EXPECT_EQ(e.description, "") << c.what;
            EXPECT_EQ(text, "dos" + std::string(c.tail, 'x')) << c.what;
        }
    }
}

TEST_F(Memo, ATextEndingInAHoleOfGigabytesIsCorruption) {
    // The memo file extended past its last block, as a sparse file.
    std::string bytes = dbt;
    bytes[1027] = bytes[1028] = 'x';
    writeBytes(dir / "M.DBT", bytes);
    ASSERT_EQ(truncate((dir / "M.DBT").c_str(), 4ll << 30), 0);
    auto [text, e] = textOf(2);
    EXPECT_EQ(e.description, "Corruption detected");
    EXPECT_EQ(e.operation, "M.DBT");
    EXPECT_EQ(textOf(1).first, "uno") << "the texts before it still read";
}

TEST_F(Memo, TheLongestTextWithItsEndReadsBack) {
    Table t;
    t.open(dir / "M.DBF");
    t.goTo(1);
    const std::string longest(kMemoMax, 'y');
    t.putText(1, longest);
    t.close();
    EXPECT_EQ(textOf(1).first, longest);
}

TEST_F(Memo, ANextFreeBlockPastTheEndIsCorruption) {
    struct Case {
        const char* what;
        uint32_t next;
        bool corrupt;
    };
    const Case cases[] = {
        {"blanks", 0x20202020u, true},
        {"one block past the end", 4, true},
        {"the end", 3, false},
        {"inside used blocks", 1, false},
    };
    for (const auto& c : cases) {
        std::string bytes = dbt;
        writeLe32(&bytes[0], c.next);
        writeBytes(dir / "M.DBT", bytes);
        ErrorInfo e = failureOf([&] {
            Table t;
            t.open(dir / "M.DBF");
            t.goTo(1);
            t.putText(1, std::string(600, 'z'));  // needs new blocks
        });
        if (c.corrupt) {
            EXPECT_EQ(e.description, "Corruption detected") << c.what;
            EXPECT_EQ(e.operation, "M.DBT") << c.what;
            EXPECT_EQ(readBytes(dir / "M.DBT"), bytes) << c.what << ": the file was written";
        } else {
            EXPECT_EQ(e.description, "") << c.what;
            // The new text goes after the used blocks, whatever the header said.
            EXPECT_EQ(std::filesystem::file_size(dir / "M.DBT"), 5u * 512) << c.what;
            EXPECT_EQ(textOf(1).first, std::string(600, 'z')) << c.what;
            EXPECT_EQ(textOf(2).first, "dos") << c.what;
        }
    }
}

// Runs f in a child process given ten seconds; the failure's description
// and file, or "hung" when it did not end in time.
template <class F>
std::string inChild(F&& f) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        alarm(10);
        ErrorInfo e = failureOf(f);
        std::string s = e.description + ": " + e.operation;
        [[maybe_unused]] ssize_t n = write(out[1], s.data(), s.size());
        _exit(0);
    }
    close(out[1]);
    std::string got;
    char buf[256];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
        got.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGALRM ? "hung" : "killed";
    return got;
}

TEST(SpecialFiles, AFifoInAnyRoleIsAnOpenErrorAtOnce) {
    struct Case {
        const char* file;  // the one made a FIFO
        bool shared, readOnly;
    };
    const Case cases[] = {
        {"F.DBF", false, false}, {"F.DBF", true, true},   {"F.DBT", false, false},
        {"F.DBT", true, true},   {"F.NTX", false, false}, {"F.NTX", true, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Table::create(dir / "F.DBF", {{"NAME", 'C', 8, 0, 0}, {"TEXT", 'M', 10, 0, 0}});
        {
            Table t;
            t.open(dir / "F.DBF");
            t.append();
            t.createIndex(dir / "F.NTX", "NAME");
        }
        std::filesystem::remove(dir / c.file);
        ASSERT_EQ(mkfifo((dir / c.file).c_str(), 0644), 0);
        std::string got = inChild([&] {
            Table t;
            t.open(dir / "F.DBF", c.shared, c.readOnly);
            t.setIndex(dir / "F.NTX");
        });
        EXPECT_EQ(got, std::string("Open error: ") + c.file)
            << c.file << (c.readOnly ? " read-only" : " exclusive");
    }
}

TEST(TrailingBytes, AreCutOnTheNextExclusiveOpen) {
    struct Case {
        const char* what;
        std::string after;  // bytes after the counted records
        bool cut;
    };
    const Case cases[] = {
        {"a record cut short", "  par", true},
        {"a whole record, uncounted", " tercero     3\x1A", true},
        {"the end mark and more", "\x1A\x1A\x1A", true},
        {"the end mark only", "\x1A", false},
        {"nothing", "", false},
    };
    for (const auto& c : cases) {
        TempDir dir;
        testing::makeNames(dir / "T.DBF", {"uno", "dos"}, 8);
        std::string good = readBytes(dir / "T.DBF");
        ASSERT_EQ(good.back(), '\x1A');
        good.pop_back();
        const std::string damaged = good + c.after;
        writeBytes(dir / "T.DBF", damaged);
        {
            Table t;
            t.open(dir / "T.DBF", true, true);
            EXPECT_EQ(t.lastRec(), 2u) << c.what;
        }
        EXPECT_EQ(readBytes(dir / "T.DBF"), damaged) << c.what << ": a shared reader changed it";
        Table t;
        t.open(dir / "T.DBF");
        EXPECT_EQ(t.lastRec(), 2u) << c.what;
        EXPECT_EQ(readBytes(dir / "T.DBF"), c.cut ? good + "\x1A" : damaged) << c.what;
        // The table goes on working: one more record is record 3.
        t.append();
        t.putText(0, "tres");
        t.close();
        t.open(dir / "T.DBF", true, true);
        ASSERT_EQ(t.lastRec(), 3u) << c.what;
        t.goTo(3);
        EXPECT_EQ(t.getText(0), "tres    ") << c.what;
    }
}

// Names in the order the table walks them, from the top.
std::vector<std::string> walked(Table& t) {
    std::vector<std::string> v;
    for (t.goTop(); !t.eof(); t.skip(1)) v.push_back(RTRIM(t.getText(0)));
    return v;
}

NtxContents indexOnDisk(const std::string& path) {
    FileHandle f = openTableFile(path, true, LockKind::None);
    return readNtx(f, baseName(path));
}

TEST(StaleIndex, AKeyThatDisagreesWithItsRecordRebuildsTheIndex) {
    struct Case {
        const char* what;
        std::function<void(TempDir&)> damage;
        std::vector<std::string> order;  // the true order afterwards
    };
    const std::vector<std::string> names = {"ana", "berta", "carla", "dora", "eva"};
    const Case cases[] = {
        {"a key changed in the table only",
         [](TempDir& d) {
             std::string b = readBytes(d / "T.DBF");
             size_t at = b.find("berta");
             ASSERT_NE(at, std::string::npos);
             b.replace(at, 5, "zoe  ");
             writeBytes(d / "T.DBF", b);
         },
         {"ana", "carla", "dora", "eva", "zoe"}},
        {"two keys swapped in the index",
         [](TempDir& d) {
             NtxContents c = indexOnDisk(d / "T.NTX");
             std::swap(c.entries[1].recno, c.entries[3].recno);
             writeBytes(d / "T.NTX",
                        encodeNtx(c.header.expr, c.header.keySize, c.header.decimals, c.entries));
         },
         {"ana", "berta", "carla", "dora", "eva"}},
    };
    for (const auto& c : cases) {
        for (const char* how : {"walk", "goto"}) {
            SCOPED_TRACE(std::string(c.what) + ", " + how);
            TempDir dir;
            testing::makeNames(dir / "T.DBF", names, 8);
            {
                Table t;
                t.open(dir / "T.DBF");
                t.createIndex(dir / "T.NTX", "NAME");
            }
            c.damage(dir);
            Table t;
            t.open(dir / "T.DBF");
            t.setIndex(dir / "T.NTX");
            // The first read through the index meets the damage.
            if (std::string(how) == "goto") {
                t.goTo(2);
                t.skip(1);
                t.skip(-1);
                EXPECT_EQ(t.recNo(), 2u);
            }
            EXPECT_EQ(walked(t), c.order);
            // Backwards too, from the bottom.
            std::vector<std::string> back;
            for (t.goBottom(); !t.bof(); t.skip(-1)) back.push_back(RTRIM(t.getText(0)));
            EXPECT_EQ(back, std::vector<std::string>(c.order.rbegin(), c.order.rend()));
            // The rebuilt index is on disk.
            NtxContents now = indexOnDisk(dir / "T.NTX");
            ASSERT_EQ(now.entries.size(), names.size());
            for (size_t i = 0; i < now.entries.size(); ++i)
                EXPECT_EQ(RTRIM(now.entries[i].key), c.order[i]);
        }
    }
}

}  // namespace
}  // namespace dorvan
