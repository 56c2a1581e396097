#include <gtest/gtest.h>

#include "../support/case_name.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {
namespace {

TEST(Hardcr, TurnsOnlySoftBreaksIntoHardOnes) {
    EXPECT_EQ(HARDCR("a\x8D\nb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(HARDCR("\x8D\n\x8D\n"), "\r\n\r\n");
    EXPECT_EQ(HARDCR("a\x8D"
                     "b\n"),
              "a\x8D"
              "b\n");  // 141 without a line feed stays
    EXPECT_EQ(HARDCR("fin\x8D"), "fin\x8D");
    EXPECT_EQ(HARDCR(""), "");
}

// One splitter for the viewer, the command line and the web edition.
TEST(MemoLines, EndAtHardAndSoftBreaksAndKeepTheLastLine) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(memoLines("a\r\nb\x8D\nc"), (Lines{"a", "b", "c"}));
    EXPECT_EQ(memoLines("uno\r\n"), (Lines{"uno", ""}));
    EXPECT_EQ(memoLines("uno"), Lines{"uno"});
    EXPECT_EQ(memoLines(""), Lines{""});
    EXPECT_EQ(memoLines("\r\n\r\n"), (Lines{"", "", ""}));
    // 141 without a line feed is a character; a lone CR still ends a line.
    EXPECT_EQ(memoLines("a\x8D"
                        "b\r"),
              (Lines{"a\x8D"
                     "b",
                     ""}));
    EXPECT_EQ(memoLines("a\rxb"), (Lines{"a", "b"}));
}

struct WrapCase {
    const char* text;
    int width;
    int lines;
};

class Mlcount : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Mlcount, CountsWrappedLines) {
    const auto& c = GetParam();
    EXPECT_EQ(MLCOUNT(c.text, c.width), c.lines) << '"' << c.text << "\" at " << c.width;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mlcount,
    ::testing::Values(WrapCase{"", 10, 0}, WrapCase{"abc", 10, 1}, WrapCase{"abc\r\n", 10, 1},
                      WrapCase{"\r\n", 10, 1}, WrapCase{"a\r\n\r\nb", 10, 3},
                      WrapCase{"a\x8D\nb", 10, 2},        // a soft break ends a line too
                      WrapCase{"aaaaa bbbbb", 10, 2},     // the word moves down
                      WrapCase{"aaaaa bbbb", 10, 1},      // exactly the width
                      WrapCase{"aaaaaaaaaa bbb", 10, 2},  // a blank right after the width
                      WrapCase{"abcdefghijklmnopqrstuvwxy", 10, 3},  // a long word is cut
                      WrapCase{"uno dos tres cuatro cinco seis", 8, 5},
                      WrapCase{"x\r\n\r\n", 10, 2}),
    [](const auto& i) { return testing::caseName(i.index, i.param.text); });

TEST(Mlcount, SixtyFourColumnsAsTheViewerCounts) {
    std::string line(64, 'x');
    EXPECT_EQ(MLCOUNT(line + "\r\n" + line + "y", 64), 3);
}

}  // namespace
}  // namespace dorvan
