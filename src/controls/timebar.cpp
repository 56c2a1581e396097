#include "controls/timebar.hpp"

#include "mouse/keywait.hpp"
#include "screen/window.hpp"

namespace dorvan {

void TIMEBAR(int nTop, int nLeft, double nTotal, double nCurrent, const std::string& cTitle,
             const Block& bIdle) {
    if (bIdle) MSKEYWAIT(0.1, bIdle);
    if (nCurrent == 1) {
        SETCURSOR(0);
        WINDOW(nTop, nLeft, nTop + 4, nLeft + 54, 0, cTitle, "W+/R", 1);
        DEVPOS(nTop + 1, nLeft + 2);
        DEVOUT("0%", "W+/W");
        DEVPOS(nTop + 1, nLeft + 52);
        DEVOUT("%", "W+/W");
        DEVPOS(nTop + 2, nLeft + 2);
        DEVOUT(SPACE(51), "W+/N");
    }
    // A job of no steps counts as 0 %, as every division by zero here.
    const int p = nTotal == 0 ? 0 : static_cast<int>(nCurrent * 100 / nTotal);
    DEVPOS(nTop + 1, nLeft + 49);
    DEVOUT(std::to_string(p), "W+/W");
    DEVPOS(nTop + 2, nLeft + 2);
    DEVOUT(REPLICATE(std::string(1, static_cast<char>(219)), p / 2 + 1), "W+/W");
    if (p == 100) {
        INKEY(1);
        SETCURSOR(1);
    }
}

}  // namespace dorvan
