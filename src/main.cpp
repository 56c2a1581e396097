// The program's entry: picks the display, runs MAIN, and always gives the
// terminal back before the process ends.
#include <cstdio>
#include <memory>
#include <string>

#include "runtime/console/console_state.hpp"
#include "runtime/display/window_open.hpp"
#include "shell/shell.hpp"

int main(int argc, char** argv) {
    using namespace dorvan;
    std::string error;
    const bool windowSwitch = takeWindowSwitch(argc, argv);
    std::unique_ptr<Display> display =
        openDisplay(chooseDisplay(DisplayEnv::fromProcess(windowSwitch)), error);
    if (!display) {
        std::fprintf(stderr, "dorvan: %s\n", error.c_str());
        return 1;
    }
    Console& con = Console::get();
    con.attach(std::move(display));
    int code = 0;
    try {
        MAIN(argc > 1 ? std::optional<std::string>(argv[1]) : std::nullopt);
        con.present();
    } catch (const ProgramExit& e) {
        code = e.code;
        con.present();
    }
    con.display().shutdown();
    if (!con.exitReport.empty()) std::fputs(con.exitReport.c_str(), stderr);
    return code;
}
