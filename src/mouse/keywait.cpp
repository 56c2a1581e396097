#include "mouse/keywait.hpp"

#include <algorithm>

#include "mouse/mouse.hpp"

namespace dorvan {

namespace {
// Longest block on input per pass: short enough for the idle block (the
// title-bar clock) to run several times a second, long enough to sleep.
constexpr double kPassWait = 0.05;
}  // namespace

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
        double wait = kPassWait;
        if (secs != 0) wait = std::clamp(deadline - SECONDSMONO(), 0.0, kPassWait);
        WAITINPUT(wait);
    }
    if (Block action = SETKEY(nKey)) action();
    return nKey;
}

}  // namespace dorvan
