#pragma once
// The browse object: a grid of rows (records) and columns over a screen
// rectangle, moved by messages and brought up to date a row at a time by
// stabilize(). Movements only note what must change; stabilize() does it.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dorvan {

struct TBColumn {
    // Called without a value it gives the cell's text; with one it assigns
    // that value and gives the new text.
    using Block = std::function<std::string(const std::optional<std::string>&)>;

    std::string heading;
    Block block;
    int width = 0;    // 0: the wider of the heading and the first value
    char type = 'C';  // the value's type (C N D L M), for editors
};

TBColumn TBCOLUMNNEW(std::string cHeading, TBColumn::Block bBlock);

class TBrowse {
public:
    TBrowse(int top, int left, int bottom, int right);

    int nTop, nLeft, nBottom, nRight;
    std::string colorSpec = "W/N,N/W";
    std::string headSep;
    std::string colSep = " ";
    std::function<void()> goTopBlock;
    std::function<void()> goBottomBlock;
    // Moves the data by n records; returns the number actually moved.
    std::function<int(int)> skipBlock;

    // The cursor cell: data row (from 1) and column (from 1). Assigning
    // either moves the cursor at the next stabilisation.
    int rowPos = 1;
    int colPos = 1;
    // The last movement stopped short at the start or the end of the data.
    bool hitTop = false;
    bool hitBottom = false;
    bool autoLite = true;

    TBrowse& addColumn(TBColumn oCol);
    TBColumn& getColumn(int n);
    int colCount() const { return static_cast<int>(columns_.size()); }
    int rowCount();
    int leftVisible() const { return leftVisible_; }
    int rightVisible() const { return rightVisible_; }
    int colWidth(int n) const;
    bool stable() const { return stable_; }

    TBrowse& down();
    TBrowse& up();
    TBrowse& pageDown();
    TBrowse& pageUp();
    TBrowse& goTop();
    TBrowse& goBottom();
    TBrowse& right();
    TBrowse& left();
    TBrowse& home();
    TBrowse& end();
    TBrowse& panLeft();
    TBrowse& panRight();
    TBrowse& panHome();
    TBrowse& panEnd();

    // Every row is read again at the next stabilisation, from the row on
    // which the current record stands back to the top.
    TBrowse& refreshAll();
    TBrowse& refreshCurrent();
    // Redraws headings, separators and rows without reading the data.
    TBrowse& invalidate();
    // Widths and layout are worked out again (after changing columns,
    // separators or colours).
    TBrowse& configure();

    // One step of bringing the screen up to date: true when it is.
    bool stabilize();
    TBrowse& forceStable();

private:
    enum class Op { Down, Up, PageDown, PageUp, GoTop, GoBottom, RefreshAll, RefreshCurrent };
    struct Row {
        bool valid = false;
        bool hasRecord = false;
        std::vector<std::string> cells;  // every column's text, not only the visible
    };

    void request(Op op);
    void horizontal();
    void doConfigure();
    void layout();
    void drawHeadings();
    void drawRow(int r, bool cursor);
    void fillNext();
    void apply(Op op);
    void refill(int targetRow, bool keepCurrent);
    void scroll(int n);
    void sync();
    int skip(int n);
    int lastDataRow() const;
    int dataTop() const { return nTop + headRows_ + sepRows_; }
    int gridWidth() const { return nRight - nLeft + 1; }
    int colStart(int n) const;  // screen column of visible column n

    std::vector<TBColumn> columns_;
    std::vector<int> widths_;
    std::vector<Row> rows_;  // index 0 is data row 1
    std::deque<Op> ops_;
    bool configured_ = false;
    bool layoutDirty_ = true;
    bool stable_ = false;
    int headRows_ = 0, sepRows_ = 0, rowCount_ = 0;
    int leftVisible_ = 1, rightVisible_ = 0;
    int curRow_ = 1;  // the row on which the current record is shown
    int srcRow_ = 1;  // the row whose record the data source stands on
    int hiRow_ = 0;   // the row drawn with the cursor cell, 0 when none
    int hiCol_ = 0;
};

TBrowse TBROWSENEW(int nTop, int nLeft, int nBottom, int nRight);

}  // namespace dorvan
