// Runs one button bar on the terminal and reports the button chosen, so a
// script can drive it with keys and mouse reports.
// Usage: e2e_bar_demo [RESULTFILE [clock]]; "clock" adds the title-bar clock
// as the bar's idle block.
#include <cstdio>
#include <memory>
#include <string>

#include "controls/buttonbar.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/terminal.hpp"

int main(int argc, char** argv) {
    using namespace dorvan;
    std::string error;
    std::unique_ptr<Display> display = makeTerminalDisplay(error);
    if (!display) {
        std::fprintf(stderr, "bar_demo: %s\n", error.c_str());
        return 2;
    }
    Console& con = Console::get();
    con.attach(std::move(display));
    SETCOLOR("W+/B");
    SCROLL();
    const std::vector<ButtonRecord> aButtons = {
        {10, 10, " ^Uno ", "Primero"},
        {10, 30, " ^Dos ", "Segundo"},
        {10, 50, " ^Tres ", "Tercero"},
    };
    Block bIdle;
    if (argc > 2 && std::string(argv[2]) == "clock") {
        bIdle = [] {
            DEVPOS(0, 70);
            DEVOUT(TIME(), "W+/B");
            WAKEONTICK();  // the wait ends at the next second
        };
    }
    const int nChoice = MNUBUTTON(aButtons, Palette{"W+/W", "N/W", "N/W", "W+/R", "GR+/R"}, bIdle);
    con.present();
    con.display().shutdown();
    if (argc > 1) {
        if (std::FILE* f = std::fopen(argv[1], "w")) {
            std::fprintf(f, "%d\n", nChoice);
            std::fclose(f);
        }
    }
    std::printf("RESULT %d\n", nChoice);
    return 0;
}
