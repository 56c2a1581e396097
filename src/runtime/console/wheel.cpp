// The mouse wheel as cursor keys, for the screens that scroll lines.
#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

int SETWHEEL(std::optional<int> nLines) {
    Console& con = Console::get();
    const int old = con.wheelLines;
    if (nLines) con.wheelLines = *nLines < 0 ? 0 : *nLines;
    return old;
}

}  // namespace dorvan
