#include <string>

#include "reference/reference.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

// Colour names by index 1 to 16: foregrounds down the rows, backgrounds
// across the columns; "*" is blinking or a bright background.
const char* const kForeground[17] = {"",   "N",  "B",  "G",   "BG", "R",   "RB",  "GR", "W",
                                     "N+", "B+", "G+", "BG+", "R+", "RB+", "GR+", "W+"};
const char* const kBackground[17] = {"",   "N",  "B",  "G",   "BG", "R",   "RB",  "GR", "W",
                                     "N*", "B*", "G*", "BG*", "R*", "RB*", "GR*", "W*"};

std::string cellColour(int nFg, int nBg) {
    return std::string(kForeground[nFg]) + "/" + kBackground[nBg];
}

}  // namespace

std::optional<std::string> SETUPCOLOR(int nTop, int nLeft) {
    SETCURSOR(0);
    if (nTop < 0 || nLeft < 0 || nTop + 18 > MAXROW || nLeft + 51 > MAXCOL) {
        QOUT(CP850("Error coordenadas fuera de límites."));
        return std::nullopt;
    }
    ConsoleGuard keep(ConsoleGuard::COLOR);
    XSAVESCR();
    DEVPOS(24, 0);
    DEVOUT(PADC("Teclas de Flecha para moverse, y <Return> para Salir", 80), "W+/N");
    WINDOW(nTop, nLeft + 2, nTop + 18, nLeft + 51, 0, "COLORES");
    for (int i = 1; i <= 16; ++i) {
        for (int j = 1; j <= 16; ++j) {
            SETCOLOR(cellColour(i, j));
            DEVPOS(nTop + i, nLeft + 3 * j);
            DEVOUT(" x ");
        }
    }
    int nFg = 16, nBg = 16;
    int nRow = nTop + 16, nCol = nLeft + 48;
    int nOldFg = nFg, nOldBg = nBg;
    int nOldRow = nRow, nOldCol = nCol;
    DEVPOS(nRow, nCol);
    DEVOUT("[", "N/W*");
    DEVPOS(nRow, nCol + 2);
    DEVOUT("]", "N/W*");

    for (;;) {
        const int nKey = INKEY(0);
        if (nKey == K_ENTER) break;
        if (nKey == K_UP) {
            --nRow;
            --nFg;
        } else if (nKey == K_DOWN) {
            ++nRow;
            ++nFg;
        } else if (nKey == K_LEFT) {
            nCol -= 3;
            --nBg;
        } else if (nKey == K_RIGHT) {
            nCol += 3;
            ++nBg;
        }
        if (nRow > nTop && nRow < nTop + 17 && nCol > nLeft && nCol < nLeft + 50) {
            // The status line names the colour in that very colour.
            const std::string cColour = cellColour(nFg, nBg);
            SETCOLOR(cColour);
            DEVPOS(nTop + 17, nLeft + 3);
            DEVOUT(PADC(CP850("« Selección Actual de Color = ") + cColour + CP850(" »"), 48));
            SETCOLOR(cellColour(nOldFg, nOldBg));
            DEVPOS(nOldRow, nOldCol);
            DEVOUT(" x ");
            // Black brackets on the bright backgrounds, white on the rest.
            SETCOLOR((nBg >= 11 ? "N/" : "W+/") + std::string(kBackground[nBg]));
            DEVPOS(nRow, nCol);
            DEVOUT("[");
            DEVPOS(nRow, nCol + 2);
            DEVOUT("]");
            nOldFg = nFg;
            nOldBg = nBg;
            nOldRow = nRow;
            nOldCol = nCol;
        } else {
            ERRORTONE();
            nFg = nOldFg;
            nBg = nOldBg;
            nRow = nOldRow;
            nCol = nOldCol;
        }
    }
    XRESTSCR();
    SETCURSOR(1);
    return cellColour(nFg, nBg);
}

}  // namespace dorvan
