#pragma once
// The help window's text area, inside its inner frame: the topic index and
// a topic's lines take turns in it.
#include "runtime/console/console.hpp"

namespace dorvan::help_area {

constexpr int kTop = 7;
constexpr int kLeft = 7;
constexpr int kBottom = 17;
constexpr int kRight = 71;
constexpr int kRows = kBottom - kTop + 1;
// A topic line's text starts here, one column in from the area's edge.
constexpr int kTextCol = kLeft + 1;

// Scrolls the area by nLines (0 clears it).
inline void scroll(int nLines) {
    SCROLL(kTop, kLeft, kBottom, kRight, nLines);
}

}  // namespace dorvan::help_area
