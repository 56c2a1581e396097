#include <string>

#include "reference/reference.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/look.hpp"

namespace dorvan {

void ASCII(int nVideoMode) {
    ConsoleGuard keep(ConsoleGuard::COLOR);
    // Setting the mode again brings back the standard font, so codes 200 to
    // 211 show their own shapes in the table.
    GFSETVIDEO(nVideoMode);
    SETCURSOR(0);
    SETCOLOR("W+/W");
    SCROLL();
    DEVPOS(0, 0);
    DEVOUT(PADC("TABLA ASCII", 80), "W+/R");
    int nRow = 1;
    int nCol = 2;
    for (int nCode = 1; nCode <= 255; ++nCode) {
        DEVPOS(nRow, nCol);
        DEVOUT(STRZERO(nCode, 3));
        DEVPOS(nRow, nCol + 4);
        DEVOUT(CHR(nCode));
        nCol += 7;
        if (nCode % 11 == 0) {
            ++nRow;
            nCol = 2;
        }
    }
    DEVPOS(24, 31);
    DEVOUT(CP850("« Pulse una tecla »"), "N/W");
    INKEY(0);
    SETCURSOR(1);
    // On a VGA the program's glyphs come back whatever the look.
    SCRREDEFIN();
}

}  // namespace dorvan
