#include "utilities/clock.hpp"

#include <string>

#include "mouse/mouse.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

// Digits 0 to 9 and the separator, four rows of five cells each: "#" is the
// full block (219), "^" the upper half (223), "_" the lower half (220).
constexpr const char* kGlyphs[11][4] = {
    {"#^^^#", "#   #", "#   #", "^^^^^"}, {"  #  ", "  #  ", "  #  ", "  ^  "},
    {"^^^^#", "____#", "#    ", "^^^^^"}, {"^^^^#", "____#", "    #", "^^^^^"},
    {"#   #", "#___#", "    #", "    ^"}, {"#^^^^", "#____", "    #", "^^^^^"},
    {"#^^^^", "#____", "#   #", "^^^^^"}, {"^^^^#", "    #", "    #", "    ^"},
    {"#^^^#", "#___#", "#   #", "^^^^^"}, {"#^^^#", "#___#", "    #", "^^^^^"},
    {"  _  ", "     ", "  _  ", "     "},
};
constexpr int kSeparator = 10;

}  // namespace

void RELOJ(int nTop, int nLeft) {
    SETCURSOR(0);
    if (MSISMOUSE()) MSMOUSEOFF();
    ConsoleGuard keep(ConsoleGuard::SCREEN);
    WINDOW(nTop, nLeft, nTop + 6, nLeft + 51, 0, "RELOJ", std::nullopt, 1);
    for (;;) {
        // One reading per refresh, so the lines never mix two times.
        const std::string cTime = TIME();
        const int aGlyphs[8] = {cTime[0] - '0', cTime[1] - '0', kSeparator,     cTime[3] - '0',
                                cTime[4] - '0', kSeparator,     cTime[6] - '0', cTime[7] - '0'};
        for (int r = 0; r < 4; ++r) {
            std::string cLine;
            for (int g = 0; g < 8; ++g) {
                if (g > 0) cLine += ' ';
                for (const char* p = kGlyphs[aGlyphs[g]][r]; *p; ++p)
                    cLine += *p == '#' ? '\xDB' : *p == '^' ? '\xDF' : *p == '_' ? '\xDC' : ' ';
            }
            DEVPOS(nTop + r + 2, nLeft + 2);
            DEVOUT(cLine, "W+/W");
        }
        // Up to the next whole second, when the digits change; a key ends it.
        if (INKEY(SECONDSTOTICK()) != 0) break;
    }
    SETCURSOR(1);
    if (MSISMOUSE()) MSMOUSEON();
}

}  // namespace dorvan
