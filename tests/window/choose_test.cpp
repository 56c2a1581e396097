#include "runtime/display/choose.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(ChooseDisplay, TheWindowSwitchIsTakenOutOfTheArguments) {
    struct Case {
        std::vector<std::string> args;
        bool found;
        std::vector<std::string> left;
    } cases[] = {
        {{"dorvan"}, false, {"dorvan"}},
        {{"dorvan", "--ventana"}, true, {"dorvan"}},
        {{"dorvan", "--ventana", "/2D"}, true, {"dorvan", "/2D"}},
        {{"dorvan", "/2D", "--ventana"}, true, {"dorvan", "/2D"}},
        {{"dorvan", "--VENTANA"}, false, {"dorvan", "--VENTANA"}},
        {{"dorvan", "/?"}, false, {"dorvan", "/?"}},
    };
    for (auto& c : cases) {
        std::vector<char*> argv;
        for (auto& a : c.args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        EXPECT_EQ(takeWindowSwitch(argc, argv.data()), c.found);
        std::vector<std::string> left(argv.begin(), argv.begin() + argc);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(argv[argc], nullptr);
    }
}

}  // namespace
}  // namespace dorvan
