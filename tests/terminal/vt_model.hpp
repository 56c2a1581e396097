#pragma once
// A small terminal model for the tests: understands exactly the sequences a
// correct renderer may send (cursor moves, clear, SGR, UTF-8 text, the
// scrolling region with index and reverse index, scroll up and down, line
// insert and delete, erasing to the end of the line and n cells) and fails
// on anything else, so the screen it ends with can be compared cell by cell.
// Lines that scroll in and cells erased take the pen's background, as on
// xterm, or the default one (setBce(false)).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codepage/codepage.hpp"

namespace dorvan::test {

// Colours as the model keeps them: 0-255 palette numbers, or 0x1000000 + RGB.
struct VtPen {
    int fg = -1, bg = -1;  // -1: the terminal's default
    bool bold = false, blink = false, reverse = false;
    bool operator==(const VtPen&) const = default;
};

struct VtCell {
    char32_t ch = U' ';
    VtPen pen;
    bool operator==(const VtCell&) const = default;
};

class VtModel {
public:
    VtModel(int width = 80, int height = 25)
        : w_(width), h_(height), cells_(width * height), bottom_(height - 1) {}

    void feed(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            unsigned char b = s[i];
            if (b == 0x1b) {
                i = escape(s, i);
            } else if (b == '\r') {
                col_ = 0;
                ++i;
            } else if (b == '\n') {
                if (row_ == bottom_) {
                    scrollUp(top_, bottom_, 1);
                } else {
                    ASSERT_LT(row_, h_ - 1) << "line feed on the last row scrolls";
                    ++row_;
                }
                ++i;
            } else if (b == '\b') {
                if (col_ > 0) --col_;
                ++i;
            } else if (b == 0x0f || b == 0x18 || b == 0x07) {
                ++i;  // SI, CAN, BEL: no effect on cells
            } else {
                ASSERT_GE(b, 0x20) << "control byte " << int(b) << " sent as text";
                size_t j = i;
                char32_t c = 0;
                ASSERT_TRUE(decodeUtf8(s, j, c)) << "bad UTF-8 at " << i;
                i = j;
                ASSERT_LT(col_, w_) << "text written past the last column";
                at(row_, col_) = VtCell{c, pen_};
                ++col_;
            }
        }
    }
    const VtCell& at(int r, int c) const { return cells_[r * w_ + c]; }
    VtCell& at(int r, int c) { return cells_[r * w_ + c]; }
    int row() const { return row_; }
    void setBce(bool on) { bce_ = on; }
    int scrolls() const { return scrolls_; }
    int col() const { return col_; }
    bool cursorVisible() const { return cursorVisible_; }

private:
    VtCell blankCell() const {
        VtCell c;
        if (bce_) c.pen.bg = pen_.bg;
        return c;
    }
    // Rows a..b move up (n > 0) or down (n < 0); the rows left take blanks.
    void scrollUp(int a, int b, int n) {
        ++scrolls_;
        for (int k = 0; k < std::abs(n); ++k) {
            if (n > 0) {
                for (int r = a; r < b; ++r)
                    for (int c = 0; c < w_; ++c) at(r, c) = at(r + 1, c);
                for (int c = 0; c < w_; ++c) at(b, c) = blankCell();
            } else {
                for (int r = b; r > a; --r)
                    for (int c = 0; c < w_; ++c) at(r, c) = at(r - 1, c);
                for (int c = 0; c < w_; ++c) at(a, c) = blankCell();
            }
        }
    }
    size_t escape(std::string_view s, size_t i) {
        if (i + 1 < s.size() && s[i + 1] == '(') return i + 3;  // charset select
        if (i + 1 < s.size() && s[i + 1] == 'M') {              // reverse index
            if (row_ == top_)
                scrollUp(top_, bottom_, -1);
            else if (row_ > 0)
                --row_;
            return i + 2;
        }
        EXPECT_TRUE(i + 1 < s.size() && s[i + 1] == '[') << "unexpected escape";
        size_t j = i + 2;
        std::string params;
        while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';' || s[j] == '?'))
            params += s[j++];
        EXPECT_LT(j, s.size());
        char f = j < s.size() ? s[j] : '?';
        auto nums = [&]() {
            std::vector<int> v;
            int cur = 0;
            bool any = false;
            for (char c : params) {
                if (c == ';') {
                    v.push_back(any ? cur : 0);
                    cur = 0;
                    any = false;
                } else if (c != '?') {
                    cur = cur * 10 + (c - '0');
                    any = true;
                }
            }
            v.push_back(any ? cur : 0);
            return v;
        };
        if (f == 'H') {
            auto v = nums();
            row_ = (v.size() > 0 && v[0] ? v[0] : 1) - 1;
            col_ = (v.size() > 1 && v[1] ? v[1] : 1) - 1;
        } else if (f == 'C') {
            auto v = nums();
            col_ += v[0] ? v[0] : 1;
        } else if (f == 'D') {
            auto v = nums();
            col_ = std::max(0, col_ - (v[0] ? v[0] : 1));
        } else if (f == 'A' || f == 'B') {
            auto v = nums();
            row_ += (v[0] ? v[0] : 1) * (f == 'A' ? -1 : 1);
            EXPECT_TRUE(row_ >= 0 && row_ < h_) << "cursor moved off the screen";
        } else if (f == 'K' && (params.empty() || params == "0")) {
            for (int c = col_; c < w_; ++c) at(row_, c) = blankCell();
        } else if (f == 'X') {
            auto v = nums();
            const int n = v[0] ? v[0] : 1;
            for (int c = col_; c < std::min(w_, col_ + n); ++c) at(row_, c) = blankCell();
        } else if (f == 'J') {
            for (auto& c : cells_) c = VtCell{};
        } else if (f == 'm') {
            sgr(nums());
        } else if (f == 'r') {
            auto v = nums();
            top_ = (v.size() > 0 && v[0] ? v[0] : 1) - 1;  // "ESC [ r": the whole screen
            bottom_ = (v.size() > 1 && v[1] ? v[1] : h_) - 1;
            EXPECT_LT(top_, bottom_) << "scrolling region";
            row_ = col_ = 0;
        } else if (f == 'S' || f == 'T') {
            auto v = nums();
            scrollUp(top_, bottom_, (v[0] ? v[0] : 1) * (f == 'S' ? 1 : -1));
        } else if (f == 'L' || f == 'M') {
            auto v = nums();
            // Lines insert or delete from the cursor's row to the region's end.
            if (row_ >= top_ && row_ <= bottom_)
                scrollUp(row_, bottom_, (v[0] ? v[0] : 1) * (f == 'M' ? 1 : -1));
            col_ = 0;
        } else if (params == "?25" && (f == 'h' || f == 'l')) {
            cursorVisible_ = f == 'h';
        } else if (params == "?12" || params == "?7" || params == "34") {
        } else {
            ADD_FAILURE() << "unexpected sequence ESC [" << params << f;
        }
        return j + 1;
    }
    void sgr(const std::vector<int>& v) {
        for (size_t k = 0; k < v.size(); ++k) {
            int p = v[k];
            if (p == 0)
                pen_ = VtPen{};
            else if (p == 1)
                pen_.bold = true;
            else if (p == 22)
                pen_.bold = false;
            else if (p == 5)
                pen_.blink = true;
            else if (p == 25)
                pen_.blink = false;
            else if (p == 7)
                pen_.reverse = true;
            else if (p == 27)
                pen_.reverse = false;
            else if (p >= 30 && p <= 37)
                pen_.fg = p - 30;
            else if (p >= 90 && p <= 97)
                pen_.fg = p - 90 + 8;
            else if (p >= 40 && p <= 47)
                pen_.bg = p - 40;
            else if (p >= 100 && p <= 107)
                pen_.bg = p - 100 + 8;
            else if ((p == 38 || p == 48) && k + 2 < v.size() && v[k + 1] == 5) {
                (p == 38 ? pen_.fg : pen_.bg) = v[k + 2];
                k += 2;
            } else if ((p == 38 || p == 48) && k + 4 < v.size() && v[k + 1] == 2) {
                (p == 38 ? pen_.fg : pen_.bg) =
                    0x1000000 | (v[k + 2] << 16) | (v[k + 3] << 8) | v[k + 4];
                k += 4;
            } else {
                ADD_FAILURE() << "unexpected SGR parameter " << p;
            }
        }
    }
    int w_, h_;
    std::vector<VtCell> cells_;
    int row_ = 0, col_ = 0;
    int top_ = 0, bottom_;
    int scrolls_ = 0;
    VtPen pen_;
    bool cursorVisible_ = true;
    bool bce_ = true;
};

}  // namespace dorvan::test
