#pragma once
#include <vector>

#include "controls/button.hpp"

namespace dorvan {

// The seven buttons of the topic viewer, on row 20.
const std::vector<ButtonRecord>& helpButtons();

}  // namespace dorvan
