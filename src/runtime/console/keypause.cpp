// A pause that a key ends early without taking it: what the user typed
// during a flash or a pressed button is still there for the next read.
#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

void KEYPAUSE(double nSecs) {
    Console& con = Console::get();
    const double deadline = con.display().monotonic() + nSecs;
    con.settleButtons();
    while (con.typeahead.empty()) {
        const double left = deadline - con.display().monotonic();
        if (left <= 0) return;
        con.presentIfDirty();
        con.pump(left);
    }
}

}  // namespace dorvan
