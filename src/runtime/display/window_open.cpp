#include "runtime/display/window_open.hpp"

#include "runtime/display/terminal.hpp"
#include "runtime/display/window.hpp"

namespace dorvan {

std::unique_ptr<Display> openDisplay(DisplayKind kind, std::string& error) {
    if (kind == DisplayKind::Window)
        return makeWindowDisplay(WindowSetup::fromEnvironment(), error);
    return makeTerminalDisplay(error);
}

}  // namespace dorvan
