// The browse object on an array of texts: layout, movements, refreshing.
#include "runtime/console/tbrowse.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "../support/headless_fixture.hpp"

namespace dorvan {
namespace {

// Items "01".."nn" and a position, moved as a table would be.
struct Items {
    std::vector<std::string> v;
    int pos = 0;
    explicit Items(int n) {
        for (int i = 1; i <= n; ++i) v.push_back((i < 10 ? "0" : "") + std::to_string(i));
    }
    int skip(int n) {
        int target = std::clamp(pos + n, 0, static_cast<int>(v.size()) - 1);
        int moved = target - pos;
        pos = target;
        return moved;
    }
    std::string at() const { return v.empty() ? "" : v[static_cast<size_t>(pos)]; }
};

class BrowseObject : public HeadlessTest {
protected:
    // Rows 2..9 of the screen, columns 10..49: heading, separator, six data rows.
    TBrowse make(Items& items, int nColumns = 2, int width = 0) {
        TBrowse b = TBROWSENEW(2, 10, 9, 49);
        for (int c = 1; c <= nColumns; ++c) {
            TBColumn col = TBCOLUMNNEW("Col" + std::to_string(c),
                                       [&items, c](const std::optional<std::string>&) {
                                           return "v" + items.at() + "c" + std::to_string(c);
                                       });
            col.width = width;
            b.addColumn(col);
        }
        b.colorSpec = "W+/B, N/W";
        b.headSep = "\xC4\xC2\xC4";
        b.colSep = " \xB3 ";
        b.goTopBlock = [&items] { items.pos = 0; };
        b.goBottomBlock = [&items] { items.pos = static_cast<int>(items.v.size()) - 1; };
        b.skipBlock = [&items](int n) { return items.skip(n); };
        return b;
    }
    // The item on data row k, "" on an empty row.
    std::string shown(int k) { return RTRIM(text(3 + k, 11, 2)); }
    std::string firstColumn(int k) { return RTRIM(text(3 + k, 10, 6)); }
};

TEST_F(BrowseObject, LayoutHeadingsSeparatorsAndCursorCell) {
    Items items(3);
    TBrowse b = make(items);
    EXPECT_EQ(b.rowCount(), 6);
    int steps = 0;
    while (!b.stabilize()) ++steps;
    EXPECT_GE(steps, 4);  // a row a step, not everything at once
    // The wider of the heading (4) and the first value (5).
    EXPECT_EQ(b.colWidth(1), 5);
    EXPECT_EQ(text(2, 10, 13), "Col1    Col2 ");
    EXPECT_EQ(text(3, 10, 12), "\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4");
    EXPECT_EQ(cell(3, 49).ch, 0xC4);  // the line runs to the right edge
    EXPECT_EQ(text(4, 10, 13), "v01c1 \xB3 v01c2");
    EXPECT_EQ(cell(7, 16).ch, 0xB3);  // empty rows keep the separator
    EXPECT_EQ(firstColumn(4), "");
    EXPECT_EQ(cell(4, 10).attr, 0x70);  // the cursor cell
    EXPECT_EQ(cell(4, 15).attr, 0x1F);  // and nothing more of its row
    EXPECT_EQ(cell(4, 18).attr, 0x1F);
    EXPECT_EQ(cell(2, 10).attr, 0x1F);
    EXPECT_EQ(ROW(), 4);
    EXPECT_EQ(COL(), 10);
    b.right().forceStable();
    EXPECT_EQ(cell(4, 10).attr, 0x1F);
    EXPECT_EQ(cell(4, 18).attr, 0x70);
    EXPECT_EQ(COL(), 18);
    b.right().forceStable();  // no column further right
    EXPECT_EQ(b.colPos, 2);
    EXPECT_FALSE(b.hitBottom);
}

TEST_F(BrowseObject, VerticalMovesScrollAndStopAtTheEnds) {
    Items items(10);
    TBrowse b = make(items);
    b.forceStable();
    b.up().forceStable();
    EXPECT_TRUE(b.hitTop);
    EXPECT_EQ(items.pos, 0);
    for (int i = 0; i < 6; ++i) b.down().forceStable();
    EXPECT_FALSE(b.hitBottom);
    EXPECT_EQ(b.rowPos, 6);
    EXPECT_EQ(shown(1), "02");  // scrolled by one
    EXPECT_EQ(shown(6), "07");
    EXPECT_EQ(items.at(), "07");
    EXPECT_EQ(cell(9, 10).attr, 0x70);
    EXPECT_EQ(cell(8, 10).attr, 0x1F);  // the old cursor row is plain again
    b.pageDown().forceStable();         // a whole page: the cursor stays on its row
    EXPECT_EQ(shown(1), "05");
    EXPECT_EQ(items.at(), "10");
    EXPECT_EQ(b.rowPos, 6);
    b.down().forceStable();
    EXPECT_TRUE(b.hitBottom);
    b.pageUp().forceStable();
    // A whole page back, but fewer records above it than rows: the record
    // reached stays current, lower on the screen.
    EXPECT_EQ(items.at(), "04");
    EXPECT_EQ(b.rowPos, 4);
    EXPECT_EQ(shown(1), "01");
    b.pageUp().forceStable();  // short of a page: the first record
    EXPECT_EQ(items.at(), "01");
    EXPECT_EQ(b.rowPos, 1);
    EXPECT_EQ(shown(1), "01");
    b.goBottom().forceStable();
    EXPECT_EQ(items.at(), "10");
    EXPECT_EQ(b.rowPos, 6);
    EXPECT_EQ(shown(1), "05");
    b.goTop().forceStable();
    EXPECT_EQ(items.at(), "01");
    EXPECT_EQ(b.rowPos, 1);
    EXPECT_FALSE(b.hitTop);
}

TEST_F(BrowseObject, ShortDataKeepsTheCursorOnRecords) {
    Items items(3);
    TBrowse b = make(items);
    b.forceStable();
    b.pageDown().forceStable();  // the last record is on the screen: the cursor goes there
    EXPECT_EQ(b.rowPos, 3);
    EXPECT_EQ(items.at(), "03");
    b.pageDown().forceStable();
    EXPECT_TRUE(b.hitBottom);
    b.goBottom().forceStable();
    EXPECT_EQ(b.rowPos, 3);
    EXPECT_EQ(shown(1), "01");
    b.rowPos = 9;  // past the last row with a record
    b.forceStable();
    EXPECT_EQ(b.rowPos, 3);
    b.rowPos = -4;
    b.forceStable();
    EXPECT_EQ(b.rowPos, 1);
    EXPECT_EQ(items.at(), "01");
}

TEST_F(BrowseObject, RowPosAloneMakesTheRecordUnderItCurrent) {
    Items items(10);
    TBrowse b = make(items);
    b.forceStable();
    b.pageDown().forceStable();  // rows 7..12, cursor on row 1
    b.rowPos = 4;
    b.refreshAll().forceStable();
    EXPECT_EQ(shown(1), "07");
    EXPECT_EQ(items.at(), "10");
    EXPECT_EQ(b.rowPos, 4);
}

TEST_F(BrowseObject, RefreshCurrentReadsOnlyTheCursorRow) {
    Items items(5);
    TBrowse b = make(items);
    b.forceStable();
    b.down().forceStable();
    items.v[0] = "xa";
    items.v[1] = "xb";
    b.refreshCurrent().forceStable();
    EXPECT_EQ(shown(1), "01");  // kept from before
    EXPECT_EQ(shown(2), "xb");
    EXPECT_EQ(cell(5, 10).attr, 0x70);
    b.refreshAll().forceStable();
    EXPECT_EQ(shown(1), "xa");
}

TEST_F(BrowseObject, RefreshAllBacksUpOnlyAsFarAsTheDataAllows) {
    Items items(20);
    TBrowse b = make(items);
    b.forceStable();
    for (int i = 0; i < 9; ++i) b.down().forceStable();  // "10" on row 6, "05" on top
    ASSERT_EQ(items.at(), "10");
    ASSERT_EQ(b.rowPos, 6);
    // Five records before the current one go away.
    items.v.erase(items.v.begin() + 2, items.v.begin() + 7);
    items.pos = 4;
    b.refreshAll().forceStable();
    // Back five from "10" stops at the first record; the cursor row keeps its
    // place, so the record after "10" becomes current.
    EXPECT_EQ(shown(1), "01");
    EXPECT_EQ(shown(5), "10");
    EXPECT_EQ(b.rowPos, 6);
    EXPECT_EQ(items.at(), "11");
}

TEST_F(BrowseObject, ColumnsThatDoNotFitPanIntoView) {
    Items items(4);
    // Five columns of 12 in 40 cells: 12 + 3 + 12 = 27, a third needs 42.
    TBrowse b = make(items, 5, 12);
    b.forceStable();
    EXPECT_EQ(b.leftVisible(), 1);
    EXPECT_EQ(b.rightVisible(), 2);
    EXPECT_EQ(text(2, 25, 4), "Col2");
    b.right().right().forceStable();  // column 3 comes in on the right
    EXPECT_EQ(b.colPos, 3);
    EXPECT_EQ(b.leftVisible(), 2);
    EXPECT_EQ(b.rightVisible(), 3);
    EXPECT_EQ(text(2, 10, 4), "Col2");
    EXPECT_EQ(cell(4, 25).attr, 0x70);
    b.home().forceStable();
    EXPECT_EQ(b.colPos, 2);
    b.panRight().forceStable();  // the cursor keeps its place on the screen
    EXPECT_EQ(b.leftVisible(), 3);
    EXPECT_EQ(b.colPos, 3);
    b.panEnd().forceStable();
    EXPECT_EQ(b.colPos, 5);
    EXPECT_EQ(b.rightVisible(), 5);
    EXPECT_EQ(text(2, 25, 4), "Col5");
    b.end().forceStable();
    EXPECT_EQ(b.colPos, 5);
    b.panLeft().forceStable();
    EXPECT_EQ(b.leftVisible(), 3);
    EXPECT_EQ(b.colPos, 4);
    b.panHome().forceStable();
    EXPECT_EQ(b.colPos, 1);
    EXPECT_EQ(b.leftVisible(), 1);
    EXPECT_EQ(text(2, 10, 4), "Col1");
    EXPECT_EQ(text(4, 10, 5), "v01c1");
}

TEST_F(BrowseObject, EmptyDataShowsOneBlankRow) {
    Items items(0);
    TBrowse b = make(items);
    b.forceStable();
    EXPECT_EQ(b.rowPos, 1);
    EXPECT_EQ(cell(4, 10).attr, 0x70);
    b.down().forceStable();
    EXPECT_TRUE(b.hitBottom);
    b.pageUp().forceStable();
    EXPECT_TRUE(b.hitTop);
    EXPECT_FALSE(b.hitBottom);
}

}  // namespace
}  // namespace dorvan
