#include "runtime/display/choose.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dorvan {
namespace {

TEST(ChooseDisplay, TerminalUnlessAskedOrStartedFromTheDesktop) {
    struct Case {
        const char* requested;
        bool windowSwitch, stdinTty, stdoutTty, graphical;
        DisplayKind kind;
    } cases[] = {
        {"", false, true, true, false, DisplayKind::Terminal},
        {"", false, true, true, true, DisplayKind::Terminal},  // a terminal in a desktop
        {"", false, false, false, true, DisplayKind::Window},  // the desktop entry
        {"", false, true, false, true, DisplayKind::Window},
        {"", false, false, true, true, DisplayKind::Window},
        {"", false, false, false, false, DisplayKind::Terminal},  // it reports why it cannot
        {"window", false, true, true, false, DisplayKind::Window},
        {"terminal", false, false, false, true, DisplayKind::Terminal},
        {"", true, true, true, false, DisplayKind::Window},
        {"terminal", true, true, true, true, DisplayKind::Window},  // the switch is the closer word
        {"other", false, true, true, true, DisplayKind::Terminal},
    };
    for (const auto& c : cases) {
        DisplayEnv e;
        e.requested = c.requested;
        e.windowSwitch = c.windowSwitch;
        e.stdinTty = c.stdinTty;
        e.stdoutTty = c.stdoutTty;
        e.graphical = c.graphical;
        EXPECT_EQ(chooseDisplay(e), c.kind)
            << c.requested << c.windowSwitch << c.stdinTty << c.stdoutTty << c.graphical;
    }
}

}  // namespace
}  // namespace dorvan
