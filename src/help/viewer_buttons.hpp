#pragma once
#include <vector>

#include "controls/button.hpp"

namespace dorvan {

// The seven buttons of the topic viewer, on row 20.
const std::vector<ButtonRecord>& helpButtons();
// The viewer's button bar colours; the fourth is its message line.
const Palette& viewerPalette();

}  // namespace dorvan
