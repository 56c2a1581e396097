#pragma once
// The machine's local wall time, for the back ends that show the real one.
#include "runtime/display/display.hpp"

namespace dorvan {

WallTime localWallTime();

}  // namespace dorvan
