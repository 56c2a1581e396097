#pragma once
// Which display the program starts on: the terminal by default, the window
// when asked for, or by itself when there is a graphical session but no
// terminal (started from the desktop).
#include <string>

namespace dorvan {

enum class DisplayKind { Terminal, Window };

struct DisplayEnv {
    std::string requested;      // DORVAN_DISPLAY: "window" or "terminal"
    bool windowSwitch = false;  // --ventana on the command line
    bool stdinTty = true;
    bool stdoutTty = true;
    bool graphical = false;  // DISPLAY or WAYLAND_DISPLAY set
    static DisplayEnv fromProcess(bool windowSwitch);
};

DisplayKind chooseDisplay(const DisplayEnv& env);

}  // namespace dorvan
