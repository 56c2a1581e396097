#include "runtime/console/tbrowse.hpp"

#include <algorithm>

#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

TBColumn TBCOLUMNNEW(std::string cHeading, TBColumn::Block bBlock) {
    TBColumn c;
    c.heading = std::move(cHeading);
    c.block = std::move(bBlock);
    return c;
}

TBrowse TBROWSENEW(int nTop, int nLeft, int nBottom, int nRight) {
    return TBrowse(nTop, nLeft, nBottom, nRight);
}

TBrowse::TBrowse(int top, int left, int bottom, int right)
    : nTop(top), nLeft(left), nBottom(bottom), nRight(right) {}

TBrowse& TBrowse::addColumn(TBColumn oCol) {
    columns_.push_back(std::move(oCol));
    configured_ = false;
    stable_ = false;
    return *this;
}

TBColumn& TBrowse::getColumn(int n) {
    return columns_.at(static_cast<size_t>(n - 1));
}

int TBrowse::rowCount() {
    if (!configured_) doConfigure();
    return rowCount_;
}

int TBrowse::colWidth(int n) const {
    if (n < 1 || n > static_cast<int>(widths_.size())) return 0;
    return widths_[static_cast<size_t>(n - 1)];
}

// --- requests -----------------------------------------------------------------

void TBrowse::request(Op op) {
    ops_.push_back(op);
    hitTop = hitBottom = false;
    stable_ = false;
}

void TBrowse::horizontal() {
    if (!configured_) doConfigure();
    hitTop = hitBottom = false;
    stable_ = false;
}

TBrowse& TBrowse::down() {
    request(Op::Down);
    return *this;
}
TBrowse& TBrowse::up() {
    request(Op::Up);
    return *this;
}
TBrowse& TBrowse::pageDown() {
    request(Op::PageDown);
    return *this;
}
TBrowse& TBrowse::pageUp() {
    request(Op::PageUp);
    return *this;
}
TBrowse& TBrowse::goTop() {
    request(Op::GoTop);
    return *this;
}
TBrowse& TBrowse::goBottom() {
    request(Op::GoBottom);
    return *this;
}
TBrowse& TBrowse::refreshAll() {
    request(Op::RefreshAll);
    return *this;
}
TBrowse& TBrowse::refreshCurrent() {
    request(Op::RefreshCurrent);
    return *this;
}

TBrowse& TBrowse::right() {
    horizontal();
    if (colPos < colCount()) ++colPos;
    return *this;
}

TBrowse& TBrowse::left() {
    horizontal();
    if (colPos > 1) --colPos;
    return *this;
}

TBrowse& TBrowse::home() {
    horizontal();
    colPos = leftVisible_;
    return *this;
}

TBrowse& TBrowse::end() {
    horizontal();
    colPos = std::max(rightVisible_, 1);
    return *this;
}

// The pans keep the cursor on the same place of the screen when they can.
TBrowse& TBrowse::panLeft() {
    horizontal();
    if (leftVisible_ > 1) {
        int rel = colPos - leftVisible_;
        --leftVisible_;
        layout();
        colPos = std::min(leftVisible_ + rel, rightVisible_);
        layoutDirty_ = true;
    }
    return *this;
}

TBrowse& TBrowse::panRight() {
    horizontal();
    if (rightVisible_ < colCount()) {
        int rel = colPos - leftVisible_;
        ++leftVisible_;
        layout();
        colPos = std::min(leftVisible_ + rel, rightVisible_);
        layoutDirty_ = true;
    }
    return *this;
}

TBrowse& TBrowse::panHome() {
    horizontal();
    colPos = 1;
    return *this;
}

TBrowse& TBrowse::panEnd() {
    horizontal();
    colPos = std::max(colCount(), 1);
    return *this;
}

TBrowse& TBrowse::invalidate() {
    layoutDirty_ = true;
    stable_ = false;
    return *this;
}

TBrowse& TBrowse::configure() {
    configured_ = false;
    stable_ = false;
    return *this;
}

TBrowse& TBrowse::forceStable() {
    while (!stabilize()) {
    }
    return *this;
}

// --- layout ---------------------------------------------------------------------

void TBrowse::doConfigure() {
    headRows_ = std::any_of(columns_.begin(), columns_.end(),
                            [](const TBColumn& c) { return !c.heading.empty(); })
                    ? 1
                    : 0;
    sepRows_ = headSep.empty() ? 0 : 1;
    rowCount_ = std::max(0, nBottom - nTop + 1 - headRows_ - sepRows_);
    widths_.clear();
    for (auto& c : columns_) {
        int w = c.width;
        if (w <= 0) {
            int value = c.block ? static_cast<int>(c.block(std::nullopt).size()) : 0;
            w = std::max(static_cast<int>(c.heading.size()), value);
        }
        widths_.push_back(std::clamp(w, 1, std::max(gridWidth(), 1)));
    }
    rows_.assign(static_cast<size_t>(rowCount_), Row{});
    hiRow_ = 0;
    // The data stays where it is: the first fill starts from the row the
    // source stands on, which the first time is the top row.
    srcRow_ = std::clamp(srcRow_, 1, std::max(rowCount_, 1));
    curRow_ = srcRow_;
    leftVisible_ = std::clamp(leftVisible_, 1, std::max(colCount(), 1));
    colPos = std::clamp(colPos, 1, std::max(colCount(), 1));
    layout();
    configured_ = true;
    layoutDirty_ = true;
}

void TBrowse::layout() {
    const int sep = static_cast<int>(colSep.size());
    int used = 0;
    rightVisible_ = 0;
    for (int i = leftVisible_; i <= colCount(); ++i) {
        int need = used + (i > leftVisible_ ? sep : 0) + widths_[static_cast<size_t>(i - 1)];
        if (need > gridWidth() && i > leftVisible_) break;
        used = need;
        rightVisible_ = i;
    }
}

int TBrowse::colStart(int n) const {
    const int sep = static_cast<int>(colSep.size());
    int x = nLeft;
    for (int i = leftVisible_; i < n; ++i) x += widths_[static_cast<size_t>(i - 1)] + sep;
    return x;
}

namespace {

// Writes within the browse's right edge.
void putClipped(int y, int x, std::string_view text, int attr, int right) {
    if (x > right || text.empty()) return;
    writeAt(y, x, text.substr(0, static_cast<size_t>(right - x + 1)), attr);
}

std::string fitted(std::string_view s, int w) {
    std::string out(s.substr(0, static_cast<size_t>(w)));
    out.resize(static_cast<size_t>(w), ' ');
    return out;
}

}  // namespace

void TBrowse::drawHeadings() {
    const int attr = COLORATTR(colorSpec, 0, CURRENTATTR(0));
    const int sep = static_cast<int>(colSep.size());
    int y = nTop;
    if (headRows_) {
        putClipped(y, nLeft, std::string(static_cast<size_t>(gridWidth()), ' '), attr, nRight);
        for (int i = leftVisible_; i <= rightVisible_; ++i)
            putClipped(y, colStart(i),
                       fitted(columns_[static_cast<size_t>(i - 1)].heading, colWidth(i)), attr,
                       nRight);
        ++y;
    }
    if (sepRows_) {
        // The separator's last character runs under the columns, the whole
        // separator stands under each column separator.
        putClipped(y, nLeft, std::string(static_cast<size_t>(gridWidth()), headSep.back()), attr,
                   nRight);
        for (int i = leftVisible_ + 1; i <= rightVisible_; ++i)
            putClipped(y, colStart(i) - sep, headSep, attr, nRight);
    }
}

void TBrowse::drawRow(int r, bool cursor) {
    if (r < 1 || r > rowCount_) return;
    const Row& row = rows_[static_cast<size_t>(r - 1)];
    const int attr = COLORATTR(colorSpec, 0, CURRENTATTR(0));
    const int hilite = COLORATTR(colorSpec, 1, CURRENTATTR(1));
    const int y = dataTop() + r - 1;
    putClipped(y, nLeft, std::string(static_cast<size_t>(gridWidth()), ' '), attr, nRight);
    for (int i = leftVisible_; i <= rightVisible_; ++i) {
        int x = colStart(i), w = colWidth(i);
        std::string text = row.hasRecord && i <= static_cast<int>(row.cells.size())
                               ? fitted(row.cells[static_cast<size_t>(i - 1)], w)
                               : std::string(static_cast<size_t>(w), ' ');
        putClipped(y, x, text, cursor && autoLite && i == colPos ? hilite : attr, nRight);
        if (i < rightVisible_) putClipped(y, x + w, colSep, attr, nRight);
    }
}

// --- data -----------------------------------------------------------------------

int TBrowse::skip(int n) {
    if (n == 0 || !skipBlock) return 0;
    // A skip block that claims more than it was asked would put rows off the grid.
    return std::clamp(skipBlock(n), std::min(n, 0), std::max(n, 0));
}

int TBrowse::lastDataRow() const {
    for (int r = rowCount_; r >= 1; --r)
        if (rows_[static_cast<size_t>(r - 1)].hasRecord) return r;
    return 0;
}

void TBrowse::fillNext() {
    int r = 1;
    while (r <= rowCount_ && rows_[static_cast<size_t>(r - 1)].valid) ++r;
    if (r > rowCount_) return;
    bool ended = false;
    for (int k = 1; k < r; ++k)
        if (!rows_[static_cast<size_t>(k - 1)].hasRecord) ended = true;
    if (!ended && r != srcRow_) {
        int want = r - srcRow_;
        int got = skip(want);
        srcRow_ += got;
        if (got != want) {
            if (want < 0) {
                // Fewer records above than the screen showed: start at the top.
                for (auto& row : rows_) row.valid = false;
                srcRow_ = 1;
                hiRow_ = 0;
                return;
            }
            // The data ends: every row after the last record is empty.
            for (int k = srcRow_ + 1; k <= rowCount_; ++k) {
                rows_[static_cast<size_t>(k - 1)] = Row{true, false, {}};
                drawRow(k, false);
                if (hiRow_ == k) hiRow_ = 0;
            }
            return;
        }
    }
    Row& row = rows_[static_cast<size_t>(r - 1)];
    row.valid = true;
    row.hasRecord = !ended;
    row.cells.clear();
    if (!ended)
        for (auto& c : columns_)
            row.cells.push_back(c.block ? c.block(std::nullopt) : std::string());
    drawRow(r, false);
    if (hiRow_ == r) hiRow_ = 0;
}

void TBrowse::refill(int targetRow, bool keepCurrent) {
    int got = targetRow > 1 ? skip(-(targetRow - 1)) : 0;
    if (keepCurrent) rowPos = 1 - got;
    srcRow_ = 1;
    curRow_ = std::max(rowPos, 1);
    for (auto& row : rows_) row.valid = false;
}

void TBrowse::scroll(int n) {
    if (n > 0) {
        rows_.erase(rows_.begin());
        rows_.push_back(Row{});
        hiRow_ = hiRow_ > 1 ? hiRow_ - 1 : 0;
    } else {
        rows_.pop_back();
        rows_.insert(rows_.begin(), Row{});
        hiRow_ = hiRow_ > 0 && hiRow_ < rowCount_ ? hiRow_ + 1 : 0;
    }
    for (int r = 1; r <= rowCount_; ++r)
        if (rows_[static_cast<size_t>(r - 1)].valid) drawRow(r, r == hiRow_);
}

void TBrowse::apply(Op op) {
    if (rowCount_ == 0) return;
    auto moveTo = [&](int r) {
        curRow_ = srcRow_ = rowPos = r;
        rows_[static_cast<size_t>(r - 1)].valid = false;
    };
    switch (op) {
        case Op::Down:
            if (skip(1) == 0) {
                hitBottom = true;
                return;
            }
            if (curRow_ < rowCount_) {
                moveTo(curRow_ + 1);
            } else {
                scroll(1);
                moveTo(rowCount_);
            }
            break;
        case Op::Up:
            if (skip(-1) == 0) {
                hitTop = true;
                return;
            }
            if (curRow_ > 1) {
                moveTo(curRow_ - 1);
            } else {
                scroll(-1);
                moveTo(1);
            }
            break;
        case Op::PageDown: {
            int got = skip(rowCount_);
            if (got == 0) {
                hitBottom = true;
                return;
            }
            if (curRow_ + got <= rowCount_)
                moveTo(curRow_ + got);
            else
                refill(got == rowCount_ ? curRow_ : rowCount_, true);
            break;
        }
        case Op::PageUp: {
            int got = skip(-rowCount_);
            if (got == 0) {
                hitTop = true;
                return;
            }
            if (curRow_ + got >= 1)
                moveTo(curRow_ + got);
            else
                refill(-got == rowCount_ ? curRow_ : 1, true);
            break;
        }
        case Op::GoTop:
            if (goTopBlock) goTopBlock();
            rowPos = 1;
            refill(1, false);
            break;
        case Op::GoBottom:
            if (goBottomBlock) goBottomBlock();
            refill(rowCount_, true);
            break;
        case Op::RefreshAll:
            refill(srcRow_, false);
            break;
        case Op::RefreshCurrent:
            rows_[static_cast<size_t>(curRow_ - 1)].valid = false;
            break;
    }
}

// The data source to the record of the cursor row.
void TBrowse::sync() {
    if (rowCount_ == 0) {
        rowPos = 1;
        return;
    }
    rowPos = std::clamp(rowPos, 1, std::max(lastDataRow(), 1));
    if (srcRow_ != rowPos) {
        int want = rowPos - srcRow_;
        srcRow_ += skip(want);
        rowPos = srcRow_;
    }
    curRow_ = rowPos;
}

bool TBrowse::stabilize() {
    if (stable_) {
        if (rowPos == curRow_ && colPos == hiCol_) return true;
        stable_ = false;
    }
    if (!configured_) {
        doConfigure();
        return false;
    }
    if (colCount() > 0 && (colPos < leftVisible_ || colPos > rightVisible_)) {
        colPos = std::clamp(colPos, 1, colCount());
        if (colPos < leftVisible_) {
            leftVisible_ = colPos;
        } else {
            // The cursor column becomes the rightmost one on the screen.
            leftVisible_ = colPos;
            const int sep = static_cast<int>(colSep.size());
            int used = widths_[static_cast<size_t>(colPos - 1)];
            while (leftVisible_ > 1 &&
                   used + sep + widths_[static_cast<size_t>(leftVisible_ - 2)] <= gridWidth()) {
                used += sep + widths_[static_cast<size_t>(leftVisible_ - 2)];
                --leftVisible_;
            }
        }
        layout();
        layoutDirty_ = true;
    }
    if (layoutDirty_) {
        drawHeadings();
        for (int r = 1; r <= rowCount_; ++r)
            if (rows_[static_cast<size_t>(r - 1)].valid) drawRow(r, false);
        hiRow_ = 0;
        layoutDirty_ = false;
        return false;
    }
    for (const auto& row : rows_)
        if (!row.valid) {
            fillNext();
            return false;
        }
    if (!ops_.empty()) {
        Op op = ops_.front();
        ops_.pop_front();
        if (op != Op::RefreshAll && op != Op::GoTop && op != Op::GoBottom) sync();
        apply(op);
        return false;
    }
    sync();
    if (hiRow_ != 0 && hiRow_ != rowPos) drawRow(hiRow_, false);
    drawRow(rowPos, true);
    hiRow_ = rowPos;
    hiCol_ = colPos;
    SETPOS(dataTop() + rowPos - 1, colCount() > 0 ? colStart(colPos) : nLeft);
    stable_ = true;
    return true;
}

}  // namespace dorvan
