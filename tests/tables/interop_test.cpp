// Tables checked against independent implementations: python3-dbf and
// python3-dbfread for DBF/DBT, libxbase64 for NTX.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "runtime/tables/collation.hpp"
#include "runtime/tables/table.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

using testing::TempDir;

// The output of a command; its exit code goes to rc.
std::string run(const std::string& cmd, int& rc) {
    std::string out;
    rc = -1;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    rc = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return out;
}

// The output of a command that must succeed.
std::string run(const std::string& cmd) {
    int rc;
    std::string out = run(cmd, rc);
    EXPECT_EQ(rc, 0) << cmd;
    return out;
}

// A table of names with an index on them, built here.
void makeIndexedNames(const std::string& dbf, const std::string& ntx, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back("K" + std::to_string((i * 7919) % 1000));
    testing::makeNames(dbf, names);
    Table t;
    t.open(dbf);
    t.createIndex(ntx, "NAME");
}

std::string python(const std::string& args) {
    return run(std::string(DORVAN_SYSTEM_PYTHON) + " " DORVAN_TABLES_TEST_DIR "/interop.py " +
               args);
}

std::string hex(std::string_view s) {
    if (s.empty()) return "-";
    static const char* d = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

std::string unhex(const std::string& h) {
    if (h == "-") return {};
    std::string out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The same line format as interop.py.
std::string dumpHere(const std::string& path) {
    Table t;
    t.open(path, true, true);
    std::string out;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        char qty[32];
        std::snprintf(qty, sizeof qty, "%.2f", t.getNumber(1));
        Date d = t.getDate(2);
        out += std::string(t.deleted() ? "*" : "") + hex(rtrim(t.getText(0))) + " " + qty + " " +
               hex(d.empty() ? "" : encodeDate(d)) + " " + (t.getLogical(3) ? "T" : "F") + " " +
               hex(t.getText(4)) + "\n";
    }
    return out;
}

TEST(Interop, TablesWrittenByPythonDbfReadTheSameHere) {
    TempDir dir;
    std::string expected = python("write " + dir.path());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(dumpHere(dir / "PY.DBF"), expected);
}

TEST(Interop, TablesWrittenHereReadTheSameInPythonDbfAndDbfread) {
    TempDir src, dir;
    std::string expected = python("write " + src.path());
    Table::create(dir / "HERE.DBF", {{"NAME", 'C', 20, 0, 0},
                                     {"QTY", 'N', 8, 2, 0},
                                     {"BORN", 'D', 8, 0, 0},
                                     {"OK", 'L', 1, 0, 0},
                                     {"NOTES", 'M', 10, 0, 0}});
    Table t;
    t.open(dir / "HERE.DBF");
    std::istringstream lines(expected);
    std::string line;
    while (std::getline(lines, line)) {
        bool del = line[0] == '*';
        std::istringstream f(del ? line.substr(1) : line);
        std::string name, qty, born, ok, notes;
        f >> name >> qty >> born >> ok >> notes;
        t.append();
        t.putText(0, unhex(name));
        t.putNumber(1, std::stod(qty));
        t.putDate(2, decodeDate(unhex(born)));
        t.putLogical(3, ok == "T");
        t.putText(4, unhex(notes));
        if (del) t.deleteRecord();
    }
    // An edit that grows a memo moves it; one that shrinks keeps its block.
    t.goTo(4);
    t.putText(4, std::string(2000, 'y'));
    t.putText(4, "corto");
    t.close();
    EXPECT_EQ(python("read-dbf " + dir / "HERE.DBF"), expected);
    EXPECT_EQ(python("read-dbfread " + dir / "HERE.DBF"), expected);
}

#ifdef DORVAN_XBASE_PROBE
// Runs the 32-bit libxbase64 probe; returns its output and sets rc.
std::string xbase(const std::string& args, int& rc) {
    return run(std::string(DORVAN_XBASE_PROBE) + " " + args, rc);
}

std::vector<long> numbers(const std::string& text) {
    std::vector<long> out;
    std::istringstream in(text);
    for (long r; in >> r;) out.push_back(r);
    return out;
}

// Whether every element of part appears in whole, in the same order.
bool inOrderWithin(const std::vector<long>& part, const std::vector<long>& whole) {
    size_t j = 0;
    for (long r : part) {
        while (j < whole.size() && whole[j] != r) ++j;
        if (j == whole.size()) return false;
        ++j;
    }
    return true;
}
#endif

TEST(Interop, AnIndexWrittenHereIsSearchedAndWalkedByLibxbase64) {
#ifndef DORVAN_XBASE_PROBE
    GTEST_SKIP() << "the 32-bit libxbase64 (libxbase64-1:i386) is not installed";
#else
    TempDir dir;
    makeIndexedNames(dir / "X.DBF", dir / "X.NTX", 500);
    Table t;
    t.open(dir / "X.DBF");
    t.setIndex(dir / "X.NTX");
    // Edits and deletions after the build, so the tree has been reshaped.
    for (unsigned r = 1; r <= 500; r += 7) {
        t.goTo(r);
        t.putText(0, "M" + std::to_string(r));
    }
    std::vector<long> ours;
    for (t.goTop(); !t.eof(); t.skip(1)) ours.push_back(static_cast<long>(t.recNo()));
    t.close();
    int rc = -1;
    // Its integrity check looks every record's key up through the tree.
    xbase("check " + dir / "X.DBF" + " " + dir / "X.NTX", rc);
    EXPECT_EQ(rc, 0) << "libxbase64 did not find every record through the index";
    // Its walk leaves out the keys held in branch pages (it does so on the
    // indexes it writes itself too), so what it shows must keep our order.
    std::vector<long> forward = numbers(xbase("walk " + dir / "X.DBF" + " " + dir / "X.NTX", rc));
    EXPECT_EQ(rc, 0);
    EXPECT_GT(forward.size(), ours.size() * 9 / 10);
    EXPECT_TRUE(inOrderWithin(forward, ours));
    std::vector<long> backward = numbers(xbase("rwalk " + dir / "X.DBF" + " " + dir / "X.NTX", rc));
    EXPECT_EQ(rc, 0);
    std::reverse(backward.begin(), backward.end());
    EXPECT_GT(backward.size(), ours.size() * 9 / 10);
    EXPECT_TRUE(inOrderWithin(backward, ours));
#endif
}

TEST(Interop, AnIndexWrittenByLibxbase64IsUsedHere) {
#ifndef DORVAN_XBASE_PROBE
    GTEST_SKIP() << "the 32-bit libxbase64 (libxbase64-1:i386) is not installed";
#else
    // Many equal keys: libxbase64 then leaves its leaves at unequal depths.
    // Distinct keys: its own check passes, before and after our changes
    // (the check trips over equal keys even in the indexes it writes).
    for (int distinct : {97, 300}) {
        SCOPED_TRACE(distinct);
        TempDir dir;
        std::vector<std::string> names;
        for (int i = 0; i < 300; ++i) names.push_back("N" + std::to_string((i * 31) % distinct));
        testing::makeNames(dir / "X.DBF", names);
        int rc = -1;
        xbase("index " + dir / "X.DBF" + " " + dir / "X.NTX" + " NAME", rc);
        ASSERT_EQ(rc, 0);
        Table t;
        t.open(dir / "X.DBF");
        t.setIndex(dir / "X.NTX");
        std::vector<std::string> seen;
        for (t.goTop(); !t.eof(); t.skip(1)) seen.push_back(t.getText(0));
        ASSERT_EQ(seen.size(), names.size());
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
            return compareCollated(a, b) < 0;
        }));
        if (distinct != 300) continue;
        for (int i = 0; i < 200; ++i) {
            t.append();
            t.putText(0, "A" + std::to_string(i));
            t.putNumber(1, i);
        }
        t.goTo(5);
        t.putText(0, "ZZZ");
        t.close();
        xbase("check " + dir / "X.DBF" + " " + dir / "X.NTX", rc);
        EXPECT_EQ(rc, 0) << "libxbase64 did not find every record after our changes";
    }
#endif
}

std::string ntxTool(const std::string& args) {
    return run(std::string(DORVAN_SYSTEM_PYTHON) + " " DORVAN_TABLES_TEST_DIR "/ntx_tool.py " +
               args);
}

// A second reading of the format, written from its public description,
// that also lays pages out unlike ours.
TEST(Interop, AnIndexWrittenHereWalksInKeyOrderInASeparateReader) {
    TempDir dir;
    makeIndexedNames(dir / "X.DBF", dir / "X.NTX", 700);
    Table t;
    t.open(dir / "X.DBF");
    t.setIndex(dir / "X.NTX");
    std::string ours;
    for (t.goTop(); !t.eof(); t.skip(1)) ours += std::to_string(t.recNo()) + "\n";
    EXPECT_EQ(ntxTool("walk " + dir / "X.NTX"), ours);
}

TEST(Interop, AnIndexLaidOutByAnotherWriterIsUsedHere) {
    TempDir dir;
    std::vector<std::string> names;
    for (int i = 0; i < 400; ++i) names.push_back("N" + std::to_string(1000 + (i * 37) % 400));
    testing::makeNames(dir / "X.DBF", names, 8);
    std::vector<std::pair<std::string, int>> sorted;
    for (size_t i = 0; i < names.size(); ++i) sorted.push_back({names[i], static_cast<int>(i + 1)});
    std::sort(sorted.begin(), sorted.end());
    std::string args = "write " + dir / "X.NTX" + " NAME 8";
    for (const auto& [k, r] : sorted) args += " " + k + ":" + std::to_string(r);
    ntxTool(args);
    Table t;
    t.open(dir / "X.DBF");
    t.setIndex(dir / "X.NTX");
    std::vector<std::pair<std::string, int>> seen;
    for (t.goTop(); !t.eof(); t.skip(1))
        seen.push_back({rtrim(t.getText(0)), static_cast<int>(t.recNo())});
    EXPECT_EQ(seen, sorted);
    // And it is kept in order through an edit.
    t.goTo(1);
    t.putText(0, "A");
    t.goTop();
    EXPECT_EQ(t.recNo(), 1u);
    EXPECT_EQ(ntxTool("walk " + dir / "X.NTX").substr(0, 2), "1\n");
}

}  // namespace
}  // namespace dorvan
