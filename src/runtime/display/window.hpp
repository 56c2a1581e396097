#pragma once
// The window display back end: a VGA text screen in a graphical window
// (SDL2), drawn with a bitmap font whose glyphs the program can replace.
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/display.hpp"

namespace dorvan {

struct WindowSetup {
    std::string fontPath;   // empty: the default console font
    bool mouse = true;      // DORVAN_MOUSE=0 turns it off
    bool contrast = false;  // DORVAN_CONTRAST=1: the reading palette
    static WindowSetup fromEnvironment();
};

// nullptr and a one-line reason when no window can be opened.
std::unique_ptr<Display> makeWindowDisplay(const WindowSetup& setup, std::string& error);
// Frames the window has shown so far (0 for another display), for the figures.
uint64_t windowFramesShown(const Display& d);

}  // namespace dorvan
