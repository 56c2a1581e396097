#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "runtime/tables/collation.hpp"
#include "runtime/tables/ntx_file.hpp"
#include "runtime/tables/table.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

using testing::makeNames;
using testing::TempDir;

std::vector<std::string> walk(Table& t) {
    std::vector<std::string> out;
    for (t.goTop(); !t.eof(); t.skip(1)) {
        std::string s = t.getText(0);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        out.push_back(s);
    }
    return out;
}

// The index file on disk: in collation order, one key per record.
void expectSoundIndex(const std::string& path, const Table& t) {
    FileHandle f = openTableFile(path, true, LockKind::None);
    NtxContents c = readNtx(f, "X.NTX");
    ASSERT_EQ(c.entries.size(), t.lastRec());
    for (size_t i = 1; i < c.entries.size(); ++i) {
        int cmp = compareCollated(c.entries[i - 1].key, c.entries[i].key);
        ASSERT_TRUE(cmp < 0 || (cmp == 0 && c.entries[i - 1].recno < c.entries[i].recno)) << i;
    }
    std::vector<uint32_t> recs;
    for (const auto& e : c.entries) recs.push_back(e.recno);
    std::sort(recs.begin(), recs.end());
    for (size_t i = 0; i < recs.size(); ++i) ASSERT_EQ(recs[i], i + 1);
}

TEST(Collation, SpanishOrder) {
    std::vector<std::string> words = {"oso",   "\xA4u",     "nube",   "\xA0rbol", "abeja",
                                      "Zorro", "cami\xA2n", "camino", "N",        "\xA5"};
    std::vector<std::string> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return compareCollated(a, b) < 0;
    });
    // ñ after n and before o; á with a; ó with o; capitals before small letters.
    std::vector<std::string> expected = {"N",      "\xA5",      "Zorro", "abeja", "\xA0rbol",
                                         "camino", "cami\xA2n", "nube",  "\xA4u", "oso"};
    EXPECT_EQ(sorted, expected);
    EXPECT_EQ(compareCollated("\xA0", "a"), 0);
    EXPECT_EQ(upperSpanish("a\xA4\xA0\x81\x82z"),
              "A\xA5"
              "A\x9A\x90Z");
}

TEST(Index, OrderFollowsEditsAppendsDeletionsAndPack) {
    TempDir dir;
    makeNames(dir / "T.DBF", {"pera", "\xA4u", "Manzana", "nuez", "\xA0lamo", "oliva"});
    Table t;
    t.open(dir / "T.DBF");
    t.createIndex(dir / "X.NTX", "UPPER(NAME)");
    using V = std::vector<std::string>;
    EXPECT_EQ(walk(t), (V{"\xA0lamo", "Manzana", "nuez", "\xA4u", "oliva", "pera"}));
    expectSoundIndex(dir / "X.NTX", t);

    // An edit moves the record and the cursor stays on it.
    t.goTo(1);
    t.putText(0, "anis");
    EXPECT_EQ(t.recNo(), 1u);
    t.skip(1);
    EXPECT_EQ(t.getText(0).substr(0, 7), "Manzana");
    EXPECT_EQ(walk(t), (V{"\xA0lamo", "anis", "Manzana", "nuez", "\xA4u", "oliva"}));

    // A blank record sorts first.
    t.append();
    EXPECT_EQ(t.recNo(), 7u);
    t.skip(-1);
    EXPECT_TRUE(t.bof());
    t.putText(0, "zarza");
    EXPECT_EQ(walk(t).back(), "zarza");
    expectSoundIndex(dir / "X.NTX", t);

    // Pack removes and renumbers; the index keeps the order.
    t.goTo(4);  // nuez
    t.deleteRecord();
    t.goTo(2);  // ñu
    t.deleteRecord();
    t.pack();
    EXPECT_EQ(t.lastRec(), 5u);
    EXPECT_EQ(walk(t), (V{"\xA0lamo", "anis", "Manzana", "oliva", "zarza"}));
    expectSoundIndex(dir / "X.NTX", t);

    // Reopened from disk: the same order.
    Table u;
    t.close();
    u.open(dir / "T.DBF");
    u.setIndex(dir / "X.NTX");
    EXPECT_EQ(walk(u), (V{"\xA0lamo", "anis", "Manzana", "oliva", "zarza"}));
    u.goTo(1);
    EXPECT_EQ(u.getText(0).substr(0, 4), "anis");
    u.skip(-1);
    EXPECT_EQ(u.getText(0).substr(0, 1), "\xA0");
}

TEST(Index, StaysBalancedAndOrderedThroughManyChanges) {
    TempDir dir;
    std::mt19937 rng(7);
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i) names.push_back("k" + std::to_string(rng() % 100000));
    makeNames(dir / "T.DBF", names);
    Table t;
    t.open(dir / "T.DBF");
    t.createIndex(dir / "X.NTX", "NAME+STR(CODE,5)");
    for (int i = 0; i < 200; ++i) {
        t.goTo(static_cast<long>(rng() % t.lastRec()) + 1);
        if (i % 3 == 0) t.deleteRecord();
        t.putText(0, "e" + std::to_string(rng() % 1000));
        if (i % 10 == 0) t.append();
    }
    t.pack();
    expectSoundIndex(dir / "X.NTX", t);
    // Navigation agrees with the stored order.
    std::vector<std::string> seen = walk(t);
    EXPECT_EQ(seen.size(), t.lastRec());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](const auto& a, const auto& b) {
        return compareCollated(a, b) < 0;
    }));
}

TEST(Index, AStaleIndexIsBuiltAgainFromTheTable) {
    TempDir dir;
    makeNames(dir / "T.DBF", {"b", "c"});
    {
        Table t;
        t.open(dir / "T.DBF");
        t.createIndex(dir / "X.NTX", "NAME");
    }
    {
        Table t;  // appended without the index open
        t.open(dir / "T.DBF");
        t.append();
        t.putText(0, "a");
    }
    Table t;
    t.open(dir / "T.DBF");
    t.setIndex(dir / "X.NTX");
    EXPECT_EQ(walk(t), (std::vector<std::string>{"a", "b", "c"}));
    expectSoundIndex(dir / "X.NTX", t);
}

TEST(Index, KeyExpressions) {
    TempDir dir;
    Table::create(dir / "K.DBF",
                  {{"NAME", 'C', 4, 0, 0}, {"N", 'N', 6, 2, 0}, {"D", 'D', 8, 0, 0}});
    Table t;
    t.open(dir / "K.DBF");
    t.append();
    t.putText(0, "ab");
    t.putNumber(1, 3.5);
    t.putDate(2, decodeDate("20240229"));
    std::string rec;
    auto key = [&](const char* e) {
        t.createIndex(dir / "K.NTX", e);
        FileHandle f = openTableFile(dir / "K.NTX", true, LockKind::None);
        return readNtx(f, "K.NTX").entries.at(0).key;
    };
    EXPECT_EQ(key("NAME"), "ab  ");
    EXPECT_EQ(key("upper(name)"), "AB  ");
    EXPECT_EQ(key("STR(N,8,3)"), "   3.500");
    EXPECT_EQ(key("N"), "  3.50");
    EXPECT_EQ(key("NAME + DTOS(D)"), "ab  20240229");
    EXPECT_EQ(key("FIELD->NAME"), "ab  ");
    for (const char* bad : {"", "NOPE", "UPPER(N)", "STR(NAME)", "NAME+", "TRIM(NAME)"})
        EXPECT_EQ(testing::failureOf([&] { t.createIndex(dir / "K.NTX", bad); }).description,
                  "Corruption detected")
            << bad;
}

}  // namespace
}  // namespace dorvan
