// Start-up: the switch, the usage screen and the title screen.
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "screen/look.hpp"
#include "screen/window.hpp"
#include "shell/mainmenu.hpp"
#include "shell/options.hpp"
#include "shell/shell.hpp"

namespace dorvan {

ShellState& ShellState::get() {
    static ShellState s;
    return s;
}

int lookForSwitch(std::optional<std::string> cSwitch) {
    if (!cSwitch) return 0;
    std::string s = UPPER(*cSwitch);
    if (s == "/?" || s == "?") return -1;
    if (s == "/3DMONO") return 1;
    if (s == "/2D") return 2;
    if (s == "/2DMONO") return 3;
    return 0;
}

namespace {

void usageScreen() {
    SCROLL();
    SETPOS(0, 0);
    for (const std::string& line : usageLines()) QOUT(CP850(line));
    SETPOS(23, 0);
}

void titleScreen(const Palette& colours) {
    SETCOLOR(colours[PAL_TEXT]);
    SCROLL();
    SETPOS(0, 0);
    DEVPOS(0, 0);
    DEVOUT(PADC("CURSO DE PROGRAMACION EN CA-CLIPPER 5.2", 80), "W+/B");
    DEVPOS(0, 2);
    DEVOUT(DTOC(DATE()), "W+/B");
    WINDOW(9, 19, 16, 59, 1);
    DEVPOS(12, 22);
    DEVOUT("            ROSK > TELA   ", "N/W");
    DEVPOS(12, 39);
    DEVOUT(">", "B/W");
    DEVPOS(13, 22);
    DEVOUT("            " + REPLICATE("\xC4", 11) + "    ", "N/W");
}

}  // namespace

void MAIN(std::optional<std::string> cSwitch) {
    CallFrame frame("MAIN");
    ShellState& shell = ShellState::get();
    shell.nVideoMode = GFGETVIDEO();
    MainMenu menu = buildMainMenu();
    SET(SET_DATEFORMAT, SET(SET_CENTURY) == "ON" ? "dd-mm-yyyy" : "dd-mm-yy");
    SET(SET_SCOREBOARD, "OFF");
    shell.ACCOLOR = {"W+/W", "N/W", "N/W", "W+/N", "W+/N"};

    int look = lookForSwitch(cSwitch);
    if (look < 0) {
        usageScreen();
        return;
    }
    SETLOOK(look);
    if (look == 0 || look == 2) SCRREDEFIN();
    titleScreen(shell.ACCOLOR);
    runMainMenu(menu, shell.ACCOLOR, [] { CRONO(0, 70); });
}

}  // namespace dorvan
