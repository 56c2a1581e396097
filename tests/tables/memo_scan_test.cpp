#include "runtime/tables/memo_scan.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "../support/case_name.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/codepage/fold.hpp"
#include "runtime/tables/memo_file.hpp"
#include "runtime/tables/text_find.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

using testing::TempDir;

const std::array<uint8_t, 256>* folded() {
    return &cp850FoldTable();
}

TEST(Fold, SmallLettersWithoutAccentsAndTheEnyeApart) {
    EXPECT_EQ(cp850Fold(CP850("ÁÉÍÓÚáéíóúÜüÇç")), "aeiouaeiouuucc");
    EXPECT_EQ(cp850Fold(CP850("Año AÑO ano")), CP850("año año ano"));
    EXPECT_EQ(cp850Fold("DbEdit() 123 _x"), "dbedit() 123 _x");
    EXPECT_EQ(cp850Fold("\x8D\n"), "\x8D\n");  // a soft line break is no letter
    EXPECT_TRUE(cp850IsUpper(CP850("Ñ")[0]));
    EXPECT_TRUE(cp850IsUpper('Q'));
    EXPECT_FALSE(cp850IsUpper(CP850("ñ")[0]));
    EXPECT_FALSE(cp850IsUpper('1'));
    EXPECT_TRUE(cp850IsLetter(CP850("é")[0]));
    EXPECT_FALSE(cp850IsLetter(CP850("¿")[0]));
    EXPECT_FALSE(cp850IsLetter(' '));
}

struct FindCase {
    const char* hay;     // UTF-8
    const char* needle;  // UTF-8
    bool fold;
    long at;  // -1: not found
};

class Finder : public ::testing::TestWithParam<FindCase> {};

TEST_P(Finder, FindsTheFirstPlace) {
    const auto& c = GetParam();
    std::string hay = CP850(c.hay), needle = CP850(c.needle);
    TextFinder f(needle, c.fold ? folded() : nullptr);
    size_t want = c.at < 0 ? TextFinder::npos : static_cast<size_t>(c.at);
    EXPECT_EQ(f.find(hay), want) << c.needle << " in " << c.hay;
    // The same place whatever stands around it, on either side of the
    // vector filter's stride.
    for (size_t pad : {1u, 15u, 16u, 17u, 40u}) {
        std::string padded = std::string(pad, '.') + hay + std::string(pad, '.');
        EXPECT_EQ(f.find(padded), c.at < 0 ? TextFinder::npos : want + pad) << pad;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Finder,
    ::testing::Values(FindCase{"la variable STATIC", "STATIC", false, 12},
                      FindCase{"la variable STATIC", "static", false, -1},
                      FindCase{"la variable STATIC", "static", true, 12},
                      FindCase{"Función y funcion", "función", true, 0},
                      FindCase{"la funcion", "función", true, 3},
                      FindCase{"el año", "ano", true, -1}, FindCase{"el AÑO", "año", true, 3},
                      FindCase{"aaab", "aab", false, 1}, FindCase{"x", "x", false, 0},
                      FindCase{"xX", "X", false, 1}, FindCase{"ab", "abc", false, -1},
                      FindCase{"", "a", true, -1}, FindCase{"tabla\r\nindice", "a\r\ni", false, 4}),
    [](const auto& i) { return testing::caseName(i.index, i.param.needle); });

TEST(Finder, AnEmptyTextIsNeverFound) {
    EXPECT_EQ(TextFinder("").find("abc"), TextFinder::npos);
    EXPECT_TRUE(TextFinder("", folded()).empty());
}

TEST(Finder, AgreesWithAPlainSearchOnRandomText) {
    std::mt19937 rng(7);
    const std::string letters = CP850("aAbBáÁñÑnN ");
    for (int round = 0; round < 400; ++round) {
        std::string hay, needle;
        size_t n = rng() % 300;
        for (size_t i = 0; i < n; ++i) hay += letters[rng() % letters.size()];
        size_t m = 1 + rng() % 3;
        for (size_t i = 0; i < m; ++i) needle += letters[rng() % letters.size()];
        for (bool fold : {false, true}) {
            std::string h = fold ? cp850Fold(hay) : hay, nd = fold ? cp850Fold(needle) : needle;
            EXPECT_EQ(TextFinder(needle, fold ? folded() : nullptr).find(hay), h.find(nd))
                << round << (fold ? " folded" : " exact");
        }
    }
}

// A help table whose memo blocks can be laid out in any order.
class Scan : public ::testing::Test {
protected:
    // texts[i] is record i + 1's text; order lists the records in the order
    // their texts are stored in the memo file.
    void build(const std::vector<std::string>& texts, const std::vector<int>& order) {
        DbfHeader h = makeDbfHeader({{"TITULO", 'C', 10, 0, 0}, {"TEXTO", 'M', 10, 0, 0}}, "T");
        h.count = static_cast<uint32_t>(texts.size());
        std::string memo = MemoFile::emptyFile();
        std::vector<uint32_t> blocks(texts.size(), 0);
        for (int r : order) blocks[r - 1] = MemoFile::appendTo(memo, texts[r - 1]);
        MemoFile::finish(memo);
        std::string dbf = encodeDbfHeader(h);
        for (size_t i = 0; i < texts.size(); ++i)
            dbf += " " + std::string(10, 'T') + formatNumber(blocks[i], 10, 0);
        dbf += '\x1A';
        testing::writeBytes(dir / "T.DBT", memo);
        testing::writeBytes(dir / "T.DBF", dbf);
        t.open(dir / "T.DBF", true, true);
    }
    std::vector<uint32_t> candidates(const std::string& needle, uint32_t first = 1,
                                     uint32_t last = 1000, bool stopAtFirst = false) {
        std::vector<uint32_t> out;
        MemoScan().run(t, 1, first, last, TextFinder(needle),
                       [&](uint32_t r, std::string_view text) {
                           out.push_back(r);
                           // A text handed along is the record's text.
                           if (!text.empty()) {
                               t.goTo(r);
                               EXPECT_EQ(text, t.getText(1)) << r;
                           }
                           texts += text.empty() ? 0 : 1;
                           return stopAtFirst;
                       });
        return out;
    }
    TempDir dir;
    Table t;
    int texts = 0;  // candidates that came with their text
};

TEST_F(Scan, FindsEveryRecordOnceInRecordOrder) {
    std::string big(300000, 'x');  // longer than one piece of the scan
    big.replace(200000, 5, "AGUJA");
    build({"nada", "una AGUJA y otra AGUJA", "", big, "AGUJA al final"}, {1, 2, 3, 4, 5});
    EXPECT_EQ(candidates("AGUJA"), (std::vector<uint32_t>{2, 4, 5}));
    EXPECT_EQ(candidates("AGUJA", 3), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(candidates("AGUJA", 1, 4), (std::vector<uint32_t>{2, 4}));
    EXPECT_EQ(candidates("AGUJA", 1, 1000, true), (std::vector<uint32_t>{2}));
    EXPECT_TRUE(candidates("PAJAR").empty());
    EXPECT_GT(texts, 0);
}

TEST_F(Scan, AMatchAcrossTheEndOfAPieceIsFound) {
    // The memo starts at block 1 (byte 512); put the text over the first
    // piece boundary of 256 KB.
    std::string big(300000, 'x');
    size_t at = 256 * 1024 - 512 - 2;
    big.replace(at, 5, "AGUJA");
    build({big}, {1});
    EXPECT_EQ(candidates("AGUJA"), (std::vector<uint32_t>{1}));
}

TEST_F(Scan, TextsStoredOutOfOrderComeInRecordOrder) {
    build({"AGUJA uno", "dos", "tres AGUJA", "AGUJA cuatro"}, {4, 3, 2, 1});
    EXPECT_EQ(candidates("AGUJA"), (std::vector<uint32_t>{1, 3, 4}));
    EXPECT_EQ(candidates("AGUJA", 2, 1000, true), (std::vector<uint32_t>{3}));
}

TEST_F(Scan, RecordsSharingATextAreAllCandidates) {
    DbfHeader h = makeDbfHeader({{"TITULO", 'C', 10, 0, 0}, {"TEXTO", 'M', 10, 0, 0}}, "T");
    h.count = 3;
    std::string memo = MemoFile::emptyFile();
    uint32_t b = MemoFile::appendTo(memo, "con AGUJA");
    MemoFile::finish(memo);
    std::string dbf = encodeDbfHeader(h);
    for (uint32_t blk : {b, 0u, b}) dbf += " " + std::string(10, 'T') + formatNumber(blk, 10, 0);
    dbf += '\x1A';
    testing::writeBytes(dir / "T.DBT", memo);
    testing::writeBytes(dir / "T.DBF", dbf);
    t.open(dir / "T.DBF", true, true);
    EXPECT_EQ(candidates("AGUJA"), (std::vector<uint32_t>{1, 3}));
}

TEST_F(Scan, APointerPastTheEndOfTheMemoFileIsSkipped) {
    DbfHeader h = makeDbfHeader({{"TITULO", 'C', 10, 0, 0}, {"TEXTO", 'M', 10, 0, 0}}, "T");
    h.count = 2;
    std::string memo = MemoFile::emptyFile();
    uint32_t b = MemoFile::appendTo(memo, "AGUJA");
    MemoFile::finish(memo);
    std::string dbf = encodeDbfHeader(h);
    for (uint32_t blk : {999999u, b}) dbf += " " + std::string(10, 'T') + formatNumber(blk, 10, 0);
    dbf += '\x1A';
    testing::writeBytes(dir / "T.DBT", memo);
    testing::writeBytes(dir / "T.DBF", dbf);
    t.open(dir / "T.DBF", true, true);
    EXPECT_EQ(candidates("AGUJA"), (std::vector<uint32_t>{2}));
}

TEST_F(Scan, AMemoFileShortenedWhileItIsScannedIsAReadError) {
    // Topics of 4 KB, the text in the first and the last: at the first
    // candidate another program cuts the file to its first topics, and the
    // scan goes on into pages that are no longer there.
    std::vector<std::string> texts(600, std::string(4000, 'x'));
    texts.front().replace(10, 5, "AGUJA");
    texts.back().replace(10, 5, "AGUJA");
    std::vector<int> order(texts.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i) + 1;
    build(texts, order);
    std::vector<uint32_t> seen;
    try {
        MemoScan().run(t, 1, 1, 1000, TextFinder("AGUJA"), [&](uint32_t r, std::string_view text) {
            seen.push_back(r);
            EXPECT_NE(text.find("AGUJA"), std::string_view::npos);
            EXPECT_EQ(::truncate((dir / "T.DBT").c_str(), 16 * 1024), 0);
            return false;
        });
        ADD_FAILURE() << "no error";
    } catch (const TableError& e) {
        EXPECT_EQ(e.info.description, "Read error");
        EXPECT_EQ(e.info.operation, "T.DBT");
    }
    EXPECT_EQ(seen, std::vector<uint32_t>{1});
    // The process goes on: the next scan of the short file finds the first.
    seen.clear();
    MemoScan().run(t, 1, 1, 1000, TextFinder("AGUJA"), [&](uint32_t r, std::string_view) {
        seen.push_back(r);
        return false;
    });
    EXPECT_EQ(seen, std::vector<uint32_t>{1});
}

TEST(ScanNeedles, LineBreakBytesAndTheEndMarkNeedTheText) {
    EXPECT_TRUE(MemoScan::rawSearchable(CP850("año\n")));
    EXPECT_FALSE(MemoScan::rawSearchable("a\rb"));
    EXPECT_FALSE(MemoScan::rawSearchable("a\x8D"));
    EXPECT_FALSE(MemoScan::rawSearchable("\x1A"));
}

}  // namespace
}  // namespace dorvan
