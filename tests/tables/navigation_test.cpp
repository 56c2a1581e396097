#include <gtest/gtest.h>

#include "runtime/tables/table.hpp"
#include "table_fixture.hpp"

namespace dorvan {
namespace {

using testing::makeNames;
using testing::TempDir;

enum class Op { Open, Top, Bottom, GoTo, Skip };
struct Step {
    Op op;
    long arg;
    uint32_t recno;
    bool eof, bof;
};
struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<long> deleted;
    std::vector<Step> steps;
};

class Navigation : public ::testing::TestWithParam<Case> {};

TEST_P(Navigation, FollowsTheEndOfFileAndBeginningRules) {
    const Case& c = GetParam();
    TempDir dir;
    makeNames(dir / "T.DBF", c.rows);
    Table t;
    t.open(dir / "T.DBF");
    for (long d : c.deleted) {
        t.goTo(d);
        t.deleteRecord();
    }
    t.open(dir / "T.DBF");
    int i = 0;
    for (const auto& s : c.steps) {
        switch (s.op) {
            case Op::Open:
                t.open(dir / "T.DBF");
                break;
            case Op::Top:
                t.goTop();
                break;
            case Op::Bottom:
                t.goBottom();
                break;
            case Op::GoTo:
                t.goTo(s.arg);
                break;
            case Op::Skip:
                t.skip(s.arg);
                break;
        }
        SCOPED_TRACE("step " + std::to_string(i++));
        EXPECT_EQ(t.recNo(), s.recno);
        EXPECT_EQ(t.eof(), s.eof);
        EXPECT_EQ(t.bof(), s.bof);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Navigation,
                         ::testing::Values(Case{"empty",
                                                {},
                                                {},
                                                {{Op::Open, 0, 1, true, true},
                                                 {Op::Skip, 1, 1, true, true},
                                                 {Op::Skip, -1, 1, true, true},
                                                 {Op::Top, 0, 1, true, true},
                                                 {Op::Bottom, 0, 1, true, true},
                                                 {Op::GoTo, 1, 1, true, true}}},
                                           Case{"one",
                                                {"A"},
                                                {},
                                                {{Op::Open, 0, 1, false, false},
                                                 {Op::Skip, 1, 2, true, false},
                                                 {Op::Skip, 1, 2, true, false},
                                                 {Op::Skip, -1, 1, false, false},
                                                 {Op::Skip, -1, 1, false, true},
                                                 {Op::Skip, 0, 1, false, true},
                                                 {Op::Bottom, 0, 1, false, false}}},
                                           Case{"deleted records stay visible in natural order",
                                                {"A", "B", "C"},
                                                {2},
                                                {{Op::Top, 0, 1, false, false},
                                                 {Op::Skip, 1, 2, false, false},
                                                 {Op::Skip, 1, 3, false, false},
                                                 {Op::Skip, 1, 4, true, false},
                                                 {Op::Skip, -1, 3, false, false},
                                                 {Op::Bottom, 0, 3, false, false},
                                                 {Op::Skip, -5, 1, false, true},
                                                 {Op::Skip, 5, 4, true, false},
                                                 {Op::GoTo, 2, 2, false, false},
                                                 {Op::GoTo, 0, 4, true, false},
                                                 {Op::GoTo, 9, 4, true, false},
                                                 {Op::Skip, -2, 2, false, false}}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (auto& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(Navigation, DeletedFlagAndFieldsOfThePhantomRecord) {
    TempDir dir;
    makeNames(dir / "T.DBF", {"uno", "dos"});
    Table t;
    t.open(dir / "T.DBF");
    t.goTo(2);
    t.deleteRecord();
    t.open(dir / "T.DBF");
    t.goTo(2);
    EXPECT_TRUE(t.deleted());
    EXPECT_EQ(t.getText(0), "dos         ");
    t.skip(1);
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.getText(0), std::string(12, ' '));  // blank values at end of file
    EXPECT_FALSE(t.deleted());
    t.recall();  // nothing to do there
    t.goTo(2);
    t.recall();
    EXPECT_FALSE(t.deleted());
}

TEST(Navigation, AppendMakesTheNewRecordCurrentAndCounts) {
    TempDir dir;
    makeNames(dir / "T.DBF", {"a"});
    Table t;
    t.open(dir / "T.DBF");
    t.append();
    EXPECT_EQ(t.recNo(), 2u);
    EXPECT_EQ(t.lastRec(), 2u);
    EXPECT_FALSE(t.eof());
    EXPECT_EQ(t.getNumber(1), 0.0);
    t.putNumber(1, -12);
    Table u;
    t.close();
    u.open(dir / "T.DBF");
    EXPECT_EQ(u.lastRec(), 2u);
    u.goBottom();
    EXPECT_EQ(u.getNumber(1), -12.0);
    // The end-of-file mark follows the last record.
    auto bytes = testing::readBytes(dir / "T.DBF");
    EXPECT_EQ(bytes.back(), '\x1A');
}

}  // namespace
}  // namespace dorvan
