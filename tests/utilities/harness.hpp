#pragma once
// A fresh console on the headless display for each test, and readers of
// what a presented frame shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"
#include "screen/look.hpp"
#include "utilities/calculator.hpp"

namespace dorvan {

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    HeadlessDisplay& start(HeadlessDisplay::Options o = {}) {
        auto d = std::make_unique<HeadlessDisplay>(o);
        hd = d.get();
        Console::get().attach(std::move(d));
        resetLook();
        resetCalculator();
        return *hd;
    }

    HeadlessDisplay* hd = nullptr;
};

inline std::string textAt(const Screen& s, int row, int col, int len) {
    std::string out;
    for (int c = col; c < col + len; ++c) out += static_cast<char>(s.at(row, c).ch);
    return out;
}
inline std::string textAt(const Frame& f, int row, int col, int len) {
    return textAt(*f.screen, row, col, len);
}
inline int attrAt(const Frame& f, int row, int col) {
    return f.screen->at(row, col).attr;
}

// Scripts calculator keys; "=" stands for Enter.
inline void calcKeys(HeadlessDisplay& hd, std::string_view keys) {
    for (char ch : keys) hd.key(ch == '=' ? int{K_ENTER} : static_cast<unsigned char>(ch));
}

// Fills the screen with a pattern, so a restored background can be told.
inline void fillBackground() {
    Screen& s = Console::get().screen;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            s.at(r, c) = Cell{static_cast<uint8_t>('a' + (r + c) % 26), 0x1E};
    Console::get().dirty = true;
}

}  // namespace dorvan
