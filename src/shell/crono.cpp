#include "runtime/console/console.hpp"
#include "shell/shell.hpp"

namespace dorvan {

void CRONO(int nRow, int nCol) {
    // Redrawn from the menu bar's idle loop, so it must cost nothing when the
    // second has not changed: the console only presents cells that differ.
    DEVPOS(nRow, nCol);
    DEVOUT(TIME(), "W+/B");
    // The wait need not run the idle loop again before the next second.
    WAKEONTICK();
}

}  // namespace dorvan
