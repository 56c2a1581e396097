#include "mouse/keywait.hpp"

#include "mouse/mouse.hpp"

namespace dorvan {

int MSKEYWAIT(std::optional<double> nSecs, const Block& bIdle) {
    int nKey = 0;
    const double secs = nSecs.value_or(0);
    // The end as a point in time: waiting exactly what is left then reaches
    // it, where a difference of elapsed times could stay a hair short.
    const double deadline = SECONDSMONO() + secs;
    for (;;) {
        nKey = INKEY();
        if (nKey != 0) break;
        if (MSCLICKLEF()) break;
        if (secs != 0 && SECONDSMONO() >= deadline) break;
        MSUPDATE();
        if (MSCLICKLEF()) {
            nKey = 0;
            break;
        }
        if (bIdle) bIdle();
        // Sleeps until input, the time limit, or the moment the idle block
        // asked to run again (the clock's next second); never on a guess.
        WAITINPUTUNTIL(secs != 0 ? deadline : -1);
    }
    if (Block action = SETKEY(nKey)) action();
    return nKey;
}

}  // namespace dorvan
