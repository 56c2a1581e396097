#pragma once
// The fixture of the in-process tests: a fresh console on a headless
// display with every module's state back at program start, a background
// pattern to tell untouched cells, the attributes the screens use, and
// readers of cells and frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "printers.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"
#include "screen/look.hpp"
#include "shell/program_state.hpp"
#include "shell/shell.hpp"

namespace dorvan {

constexpr uint8_t kPatternAttr = 0x1E;

// Attributes of the colours the screens use.
enum : int {
    A_WW = 0x7F,          // W+/W
    A_NW = 0x70,          // N/W
    A_WR = 0x4F,          // W+/R
    A_GRR = 0x4E,         // GR+/R
    A_NG = 0x20,          // N/G
    A_WG = 0x2F,          // W+/G
    A_WN = 0x0F,          // W+/N
    A_WB = 0x1F,          // W+/B
    A_RW = 0x74,          // R/W
    A_BG = kPatternAttr,  // the background pattern
};

// The palette of the topic viewer's bar: focused text differs from text at rest.
inline const Palette kViewer = {"W+/W", "N/W", "N/W", "W+/R", "GR+/R"};
// The main menu's palette, as MAIN builds it.
inline const Palette kAccolor = {"W+/W", "N/W", "N/W", "W+/N", "W+/N"};

// A fresh headless display, attached, with the program's state as at start.
inline HeadlessDisplay& startHeadless(HeadlessDisplay::Options o = {}) {
    auto d = std::make_unique<HeadlessDisplay>(o);
    HeadlessDisplay& hd = *d;
    Console::get().attach(std::move(d));
    resetProgramState();
    return hd;
}

inline Cell patternCell(int r, int c) {
    return Cell{static_cast<uint8_t>('a' + (r + c) % 26), kPatternAttr};
}

// Fills the screen with a pattern, so untouched or restored cells can be told.
inline void fillBackground() {
    Screen& s = Console::get().screen;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) s.at(r, c) = patternCell(r, c);
    Console::get().dirty = true;
}

inline bool untouched(const Screen& s, int r, int c) {
    return s.at(r, c) == patternCell(r, c);
}

inline const Screen& live() {
    return Console::get().screen;
}

inline std::string textAt(const Screen& s, int row, int col, int len) {
    std::string out;
    for (int c = col; c < col + len; ++c) out += static_cast<char>(s.at(row, c).ch);
    return out;
}
inline std::string textAt(const Frame& f, int row, int col, int len) {
    return textAt(*f.screen, row, col, len);
}
inline int attrAt(const Screen& s, int row, int col) {
    return s.at(row, col).attr;
}
inline int attrAt(const Frame& f, int row, int col) {
    return attrAt(*f.screen, row, col);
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
// Every cell of [col, col + len) on row has attribute attr.
inline bool runAttr(const Screen& s, int row, int col, int len, int attr) {
    for (int c = col; c < col + len; ++c)
        if (s.at(row, c).attr != attr) return false;
    return true;
}

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    // A checkpoint the program never reached checks nothing: the test fails
    // (here rather than in TearDown, which a test's own may replace).
    ~HeadlessTest() override { expectChecksRun(); }
    // A fresh display and state; tests start again with it mid-way too.
    HeadlessDisplay& start(HeadlessDisplay::Options o = {}) {
        expectChecksRun();
        hd = &startHeadless(o);
        return *hd;
    }
    void expectChecksRun() const {
        // Only while the display is still the console's (a test may attach another).
        if (!hd || !Console::get().attached() || &Console::get().display() != hd) return;
        EXPECT_EQ(hd->checksLeft(), 0)
            << "the script ended with checkpoints the program never reached";
    }
    Cell cell(int r, int c) const { return Console::get().screen.at(r, c); }
    // The characters of a row from column c, n cells long.
    std::string text(int r, int c, int n) const { return textAt(Console::get().screen, r, c, n); }
    static std::string rowText(const Screen& s, int r, int c, int n) { return textAt(s, r, c, n); }
    HeadlessDisplay* hd = nullptr;
};

// Screens drawn over the background pattern, in a look (stored as given;
// the display's VGA answer then decides) and with the main menu's palette.
class PatternTest : public HeadlessTest {
protected:
    void SetUp() override { start(); }
    HeadlessDisplay& start(HeadlessDisplay::Options o = {}, int nLook = 0) {
        HeadlessTest::start(o);
        SETLOOK(nLook);
        ShellState::get().ACCOLOR = kAccolor;
        fillBackground();
        return *hd;
    }
};

}  // namespace dorvan
