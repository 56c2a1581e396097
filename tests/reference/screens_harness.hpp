#pragma once
// A fresh console on the headless display with the palette MAIN builds, a
// patterned screen to tell restored cells, and readers of frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/screen_readers.hpp"

namespace dorvan {

enum : int {
    A_WW = 0x7F,  // W+/W
    A_NW = 0x70,  // N/W
    A_WR = 0x4F,  // W+/R
    A_WN = 0x0F,  // W+/N
    A_BG = kPatternAttr,  // the background pattern
};

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    HeadlessDisplay& start(HeadlessDisplay::Options o = {}, int nLook = 0) {
        hd = &startHeadless(o);
        SETLOOK(nLook);
        ShellState::get().ACCOLOR = {"W+/W", "N/W", "N/W", "W+/N", "W+/N"};
        fillBackground();
        return *hd;
    }


    HeadlessDisplay* hd = nullptr;
};


// Every cell of [col, col + len) on row has attribute attr.
inline bool runAttr(const Screen& s, int row, int col, int len, int attr) {
    for (int c = col; c < col + len; ++c)
        if (s.at(row, c).attr != attr) return false;
    return true;
}

}  // namespace dorvan
