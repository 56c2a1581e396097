#include "runtime/display/null_display.hpp"

#include <stdexcept>

#include "runtime/display/wall_clock.hpp"

namespace dorvan {

bool NullDisplay::waitEvent(InputEvent&, double timeoutSecs) {
    if (timeoutSecs < 0) throw std::runtime_error("no display to read input from");
    now_ += timeoutSecs;
    return false;
}

WallTime NullDisplay::wallNow() {
    return localWallTime();
}

}  // namespace dorvan
