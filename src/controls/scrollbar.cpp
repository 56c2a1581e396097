#include "controls/scrollbar.hpp"

#include <string>

#include "runtime/console/console.hpp"

namespace dorvan {

namespace {
void put(int nRow, int nChar) {
    DEVPOS(nRow, 72);
    DEVOUT(std::string(1, static_cast<char>(nChar)), "W+/W");
}
}  // namespace

void SCRBARRA(double nTotal, double nCurrent) {
    SETCURSOR(0);
    put(7, 30);
    for (int r = 8; r <= 16; ++r) put(r, 176);
    put(17, 31);
    const int p = nTotal == 0 ? 0 : static_cast<int>(nCurrent * 100 / nTotal);
    double k;
    if (p <= 30) {
        k = 1;
    } else if (p <= 90) {
        k = 9.0 * p / 100 - 1;
    } else {
        k = 9.0 * p / 100 + 1;
        if (k >= 10) k = 9;
    }
    put(static_cast<int>(7 + k), 8);
}

}  // namespace dorvan
