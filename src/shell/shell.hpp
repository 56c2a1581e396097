#pragma once
// The program's entry routine, its exit and the title-bar clock.
#include <optional>
#include <string>

#include "runtime/console/console.hpp"

namespace dorvan {

// What MAIN keeps for the whole run: the video mode at start and the palette.
struct ShellState {
    int nVideoMode = 3;
    Palette ACCOLOR;
    static ShellState& get();
    void reset() { *this = ShellState{}; }
};

void MAIN(std::optional<std::string> cSwitch);
void TERMINAR(int nVideoMode);
void CRONO(int nRow, int nCol);
// The look a start-up switch asks for, -1 for the usage screen.
int lookForSwitch(std::optional<std::string> cSwitch);

}  // namespace dorvan
