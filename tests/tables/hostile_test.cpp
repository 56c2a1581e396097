#include <gtest/gtest.h>

#include <cstring>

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

class Hostile : public ::testing::Test {
protected:
    void SetUp() override {
        Table::create(dir / "M.DBF", {{"NAME", 'C', 8, 0, 0}, {"TEXT", 'M', 10, 0, 0}});
        Table t;
        t.open(dir / "M.DBF");
        for (int i = 0; i < 200; ++i) {
            t.append();
            t.putText(0, "n" + std::to_string(i));
            t.putText(1, std::string(600, 'x') + std::to_string(i));
        }
        t.createIndex(dir / "M.NTX", "NAME");
        good = readBytes(dir / "M.DBF");
        goodNtx = readBytes(dir / "M.NTX");
    }
    ErrorInfo openDbf(const std::string& bytes) {
        writeBytes(dir / "M.DBF", bytes);
        return failureOf([&] {
            Table t;
            t.open(dir / "M.DBF");
        });
    }
    ErrorInfo openNtx(const std::string& bytes) {
        writeBytes(dir / "M.DBF", good);
        writeBytes(dir / "M.NTX", bytes);
        return failureOf([&] {
            Table t;
            t.open(dir / "M.DBF");
            t.setIndex(dir / "M.NTX");
        });
    }
    TempDir dir;
    std::string good, goodNtx;
};

TEST_F(Hostile, DamagedTableHeadersAreCorruption) {
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    std::vector<Damage> cases = {
        {"truncated header", [](std::string& s) { s.resize(40); }},
        {"truncated descriptors", [](std::string& s) { s.resize(70); }},
        {"count past the end", [](std::string& s) { writeLe32(&s[4], 201); }},
        {"huge count", [](std::string& s) { writeLe32(&s[4], 0xFFFFFFFFu); }},
        {"field longer than the record", [](std::string& s) { s[32 + 16] = 100; }},
        {"header length past the file",
         [](std::string& s) {
             s[8] = '\xFF';
             s[9] = '\xFF';
         }},
        {"no descriptor end", [](std::string& s) { s[32 + 64] = 'X'; }},
        {"unknown field type", [](std::string& s) { s[32 + 11] = 'Q'; }},
        {"not a dBASE III table", [](std::string& s) { s[0] = 0x30; }},
        {"empty file", [](std::string& s) { s.clear(); }},
    };
    for (const auto& c : cases) {
        std::string bytes = good;
        c.apply(bytes);
        ErrorInfo e = openDbf(bytes);
        EXPECT_EQ(e.description, "Corruption detected") << c.what;
        EXPECT_EQ(e.operation, "M.DBF") << c.what;
        EXPECT_EQ(e.subsystem, "DBFNTX") << c.what;
    }
}

TEST_F(Hostile, AMemoPastTheEndIsAReadError) {
    std::string bytes = good;
    // Record 3's memo pointer.
    size_t hdr = static_cast<unsigned char>(bytes[8]) | (static_cast<unsigned char>(bytes[9]) << 8);
    std::memcpy(&bytes[hdr + 2 * 19 + 1 + 8], "   9999999", 10);
    writeBytes(dir / "M.DBF", bytes);
    Table t;
    t.open(dir / "M.DBF");
    t.goTo(3);
    ErrorInfo e = failureOf([&] { t.getText(1); });
    EXPECT_EQ(e.description, "Read error");
    EXPECT_EQ(e.operation, "M.DBT");
    t.putText(1, "nuevo");  // a new text mends the record
    EXPECT_EQ(t.getText(1), "nuevo");
    t.goTo(2);
    EXPECT_EQ(t.getText(1), std::string(600, 'x') + "1");
}

TEST_F(Hostile, ATableShortenedWhileItIsOpenIsAReadError) {
    // The open maps a small table whole; another program then cuts it to
    // its header, and the pages of the records are no longer in the file.
    Table t;
    t.open(dir / "M.DBF", true, true);
    ASSERT_GT(t.recordBytesMapped(), 0u);
    const size_t hdr =
        static_cast<unsigned char>(good[8]) | (static_cast<unsigned char>(good[9]) << 8);
    ASSERT_EQ(::truncate((dir / "M.DBF").c_str(), static_cast<off_t>(hdr)), 0);
    ErrorInfo e = failureOf([&] { t.goTo(t.lastRec()); });
    EXPECT_EQ(e.description, "Read error");
    EXPECT_EQ(e.operation, "M.DBF");
    // Written back whole, the records read again.
    writeBytes(dir / "M.DBF", good);
    t.goTo(1);
    EXPECT_FALSE(t.getText(1).empty());
}

TEST_F(Hostile, AShortMemoFileAndAMissingOneAreReported) {
    writeBytes(dir / "M.DBT", "abc");
    EXPECT_EQ(openDbf(good).description, "Corruption detected");
    std::filesystem::remove(dir / "M.DBT");
    ErrorInfo e = openDbf(good);
    EXPECT_EQ(e.description, "Open error");
    EXPECT_EQ(e.osCode, 2);
}

TEST_F(Hostile, DamagedIndexesAreCorruption) {
    FileHandle f = openTableFile(dir / "M.NTX", true, LockKind::None);
    NtxContents c = readNtx(f, "M.NTX");
    ASSERT_EQ(c.entries.size(), 200u);
    uint32_t root = c.header.root;
    ASSERT_GT(goodNtx.size(), 2048u);  // a tree of more than one page

    auto childOffset = [&](int i) {  // where the root's i-th child pointer lies
        const unsigned char* p = reinterpret_cast<const unsigned char*>(goodNtx.data()) + root;
        uint16_t ref = static_cast<uint16_t>(p[2 + 2 * i] | (p[3 + 2 * i] << 8));
        return root + ref;
    };
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    std::vector<Damage> cases = {
        {"root outside the file", [&](std::string& s) { writeLe32(&s[4], 1u << 30); }},
        {"root inside the header", [&](std::string& s) { writeLe32(&s[4], 16); }},
        {"child outside the file",
         [&](std::string& s) { writeLe32(&s[childOffset(0)], 0x7FFFFC00); }},
        {"a loop of pages", [&](std::string& s) { writeLe32(&s[childOffset(1)], root); }},
        {"two parents for a page",
         [&](std::string& s) {
             uint32_t v;
             std::memcpy(&v, &s[childOffset(0)], 4);
             writeLe32(&s[childOffset(1)], v);
         }},
        {"item outside its page",
         [&](std::string& s) {
             s[root + 2] = '\xFF';
             s[root + 3] = '\x03';
         }},
        {"too many items",
         [&](std::string& s) {
             s[root] = '\x7F';
             s[root + 1] = 0;
         }},
        {"key size against its item size", [](std::string& s) { s[14] = 5; }},
        {"expression without end", [](std::string& s) { std::memset(&s[22], 'A', 256); }},
        {"expression naming no field", [](std::string& s) { std::memcpy(&s[22], "OTRO", 5); }},
        {"truncated", [](std::string& s) { s.resize(1500); }},
    };
    for (const auto& d : cases) {
        std::string bytes = goodNtx;
        d.apply(bytes);
        ErrorInfo e = openNtx(bytes);
        EXPECT_EQ(e.description, "Corruption detected") << d.what;
        EXPECT_EQ(e.operation, "M.NTX") << d.what;
    }
}

TEST_F(Hostile, MissingAndLockedFiles) {
    ErrorInfo e = failureOf([&] {
        Table t;
        t.open(dir / "NONE");
    });
    EXPECT_EQ(e.description, "Open error");
    EXPECT_EQ(e.operation, "NONE.DBF");
    EXPECT_EQ(e.osCode, 2);
    EXPECT_FALSE(e.canRetry);

    Table a;
    a.open(dir / "M.DBF");  // exclusive
    e = failureOf([&] {
        Table b;
        b.open(dir / "M.DBF", true, true);
    });
    EXPECT_EQ(e.description, "Open error");
    EXPECT_EQ(e.osCode, 32);
    EXPECT_TRUE(e.canRetry);
    a.close();

    Table r1, r2;
    r1.open(dir / "M.DBF", true, true);
    r2.open(dir / "M.DBF", true, true);  // readers share
    e = failureOf([&] {
        Table b;
        b.open(dir / "M.DBF");
    });
    EXPECT_EQ(e.osCode, 32);
    e = failureOf([&] { r1.append(); });
    EXPECT_EQ(e.description, "Write error");
}

}  // namespace
}  // namespace dorvan
