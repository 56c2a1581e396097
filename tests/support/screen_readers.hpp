#pragma once
// Shared by the test programs: a fresh console on the headless display with
// every module's state back at program start, a background pattern to tell
// untouched cells, and readers of screen cells.
#include <memory>
#include <string>

#include "controls/buttonbar.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"
#include "screen/look.hpp"
#include "shell/shell.hpp"
#include "utilities/calculator.hpp"

namespace dorvan {

inline HeadlessDisplay& startHeadless(HeadlessDisplay::Options o = {}) {
    auto d = std::make_unique<HeadlessDisplay>(o);
    HeadlessDisplay& hd = *d;
    Console::get().attach(std::move(d));
    resetLook();
    ButtonBarState::get().reset();
    ShellState::get().reset();
    resetCalculator();
    return hd;
}

constexpr uint8_t kPatternAttr = 0x1E;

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

inline bool untouched(const Screen& s, int r, int c) { return s.at(r, c) == patternCell(r, c); }

inline std::string textAt(const Screen& s, int row, int col, int len) {
    std::string out;
    for (int c = col; c < col + len; ++c) out += static_cast<char>(s.at(row, c).ch);
    return out;
}
inline int attrAt(const Screen& s, int row, int col) { return s.at(row, col).attr; }

}  // namespace dorvan
