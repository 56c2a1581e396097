#pragma once
// A fresh console on the headless display with the palette MAIN builds, a
// patterned screen to tell restored cells, and readers of frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/buttonbar.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"
#include "screen/look.hpp"
#include "shell/shell.hpp"

namespace dorvan {

enum : int {
    A_WW = 0x7F,  // W+/W
    A_NW = 0x70,  // N/W
    A_WR = 0x4F,  // W+/R
    A_WN = 0x0F,  // W+/N
    A_BG = 0x1E,  // the background pattern
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    HeadlessDisplay& start(HeadlessDisplay::Options o = {}, int nLook = 0) {
        auto d = std::make_unique<HeadlessDisplay>(o);
        hd = d.get();
        Console::get().attach(std::move(d));
        resetLook();
        SETLOOK(nLook);
        ButtonBarState::get().reset();
        ShellState::get().reset();
        ShellState::get().ACCOLOR = {"W+/W", "N/W", "N/W", "W+/N", "W+/N"};
        Screen& s = Console::get().screen;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                s.at(r, c) = Cell{static_cast<uint8_t>('a' + (r + c) % 26), A_BG};
        Console::get().dirty = true;
        return *hd;
    }

    static bool untouched(const Screen& s, int r, int c) {
        return s.at(r, c) == Cell{static_cast<uint8_t>('a' + (r + c) % 26), A_BG};
    }

    HeadlessDisplay* hd = nullptr;
};

inline std::string textAt(const Screen& s, int row, int col, int len) {
    std::string out;
    for (int c = col; c < col + len; ++c) out += static_cast<char>(s.at(row, c).ch);
    return out;
}
inline int attrAt(const Screen& s, int row, int col) {
    return s.at(row, col).attr;
}

// Every cell of [col, col + len) on row has attribute attr.
inline bool runAttr(const Screen& s, int row, int col, int len, int attr) {
    for (int c = col; c < col + len; ++c)
        if (s.at(row, c).attr != attr) return false;
    return true;
}

}  // namespace dorvan
