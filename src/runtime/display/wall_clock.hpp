#pragma once
// The machine's local wall time, for the back ends that show the real one.
#include "runtime/display/display.hpp"

namespace dorvan {

WallTime localWallTime();
// Seconds until the wall clock reaches its next whole second, and a
// millisecond more, so the time read then is the new one.
double untilNextWallSecond();

}  // namespace dorvan
