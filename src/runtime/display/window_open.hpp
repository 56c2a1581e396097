#pragma once
// Opens the display the program was told (or found) to use.
#include <memory>
#include <string>

#include "runtime/display/choose.hpp"
#include "runtime/display/display.hpp"

namespace dorvan {

// nullptr and a one-line reason when that display cannot be used.
std::unique_ptr<Display> openDisplay(DisplayKind kind, std::string& error);

}  // namespace dorvan
