#include "runtime/display/choose.hpp"

#include <unistd.h>

#include <cstdlib>

namespace dorvan {

DisplayEnv DisplayEnv::fromProcess(bool windowSwitch) {
    DisplayEnv e;
    if (const char* d = std::getenv("DORVAN_DISPLAY")) e.requested = d;
    e.windowSwitch = windowSwitch;
    e.stdinTty = ::isatty(0);
    e.stdoutTty = ::isatty(1);
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    e.graphical = set("DISPLAY") || set("WAYLAND_DISPLAY");
    return e;
}

DisplayKind chooseDisplay(const DisplayEnv& env) {
    if (env.windowSwitch) return DisplayKind::Window;
    if (env.requested == "window") return DisplayKind::Window;
    if (env.requested == "terminal") return DisplayKind::Terminal;
    if ((!env.stdinTty || !env.stdoutTty) && env.graphical) return DisplayKind::Window;
    return DisplayKind::Terminal;
}

}  // namespace dorvan
