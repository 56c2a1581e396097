#pragma once
// A fresh console on the headless display for each test, the look set as
// asked, and readers of screen cells.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/screen_readers.hpp"

namespace dorvan {

// Attributes of the colours the controls use.
enum : int {
    A_WW = 0x7F,   // W+/W
    A_NW = 0x70,   // N/W
    A_WR = 0x4F,   // W+/R
    A_GRR = 0x4E,  // GR+/R
    A_NG = 0x20,   // N/G
    A_WG = 0x2F,   // W+/G
    A_WN = 0x0F,   // W+/N
    A_WB = 0x1F,   // W+/B
    A_RW = 0x74,   // R/W
    A_BG = kPatternAttr,  // the background pattern
};

// The palette of the topic viewer's bar: focused text differs from text at rest.
inline const Palette kViewer = {"W+/W", "N/W", "N/W", "W+/R", "GR+/R"};
inline const Palette kAccolor = {"W+/W", "N/W", "N/W", "W+/N", "W+/N"};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    // nLook is stored as given; the display's VGA answer then decides.
    HeadlessDisplay& start(HeadlessDisplay::Options o = {}, int nLook = 0) {
        hd = &startHeadless(o);
        SETLOOK(nLook);
        fillBackground();
        return *hd;
    }


    HeadlessDisplay* hd = nullptr;
};

inline const Screen& live() {
    return Console::get().screen;
}
inline int chAt(const Screen& s, int row, int col) {
    return s.at(row, col).ch;
}
// Every cell of row, columns from..to, holds ch in attr.
inline bool runIs(const Screen& s, int row, int from, int to, int ch, int attr) {
    for (int c = from; c <= to; ++c)
        if (s.at(row, c).ch != ch || s.at(row, c).attr != attr) return false;
    return true;
}

}  // namespace dorvan
