#include "controls/buttonbar.hpp"

#include "controls/hotkey.hpp"
#include "mouse/keywait.hpp"
#include "mouse/mouse.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/look.hpp"

namespace dorvan {

namespace {

void messageLine(const std::vector<ButtonRecord>& aButtons, int n, const Palette& pal) {
    DEVPOS(24, 0);
    DEVOUT(PADC(aButtons[n - 1].message.value_or(""), 80), pal[PAL_FOCUS]);
}

// The first button whose row and columns (label with its marker) hold the cell.
int hit(const std::vector<ButtonRecord>& aButtons, int nRow, int nCol) {
    for (size_t i = 0; i < aButtons.size(); ++i) {
        const ButtonRecord& b = aButtons[i];
        if (b.row == nRow && b.col <= nCol && nCol <= b.col + static_cast<int>(b.label.size()))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace

ButtonBarState& ButtonBarState::get() {
    static ButtonBarState state;
    return state;
}

const Palette& look2ButtonPalette() {
    static const Palette kLook2 = {"N/G", "W+/W", "W+/G", "W+/R", "GR+/R"};
    return kLook2;
}

int MNUBUTTON(const std::vector<ButtonRecord>& aButtons, const std::optional<Palette>& aColors,
              const Block& bIdle) {
    if (aButtons.empty()) return 0;  // nothing to choose; no bar is ever built so
    ConsoleGuard keep(ConsoleGuard::COLOR);
    const int nLook = SETLOOK();
    const int n = static_cast<int>(aButtons.size());
    int& nLast = ButtonBarState::get().nLastButton;
    if (nLast > n || nLast <= 0) nLast = 1;
    const Palette pal = nLook == 2 ? look2ButtonPalette() : buttonPalette(aColors);
    const bool lMessages = aButtons[0].message.has_value();
    SETCURSOR(0);

    std::vector<std::string> aHot;
    aHot.reserve(aButtons.size());
    for (const ButtonRecord& b : aButtons) aHot.push_back(HOTKEY(b.label));

    SHOWMENUBU(aButtons, pal);
    for (;;) {
        for (int i = 1; i <= n; ++i) {
            const ButtonRecord& b = aButtons[i - 1];
            if (i == nLast)
                TEXTBUTTON(b.row, b.col, b.label, pal);
            else
                BUTTON(b.row, b.col, b.label, pal);
        }
        if (lMessages) messageLine(aButtons, nLast, pal);

        const int nKey = MSKEYWAIT(0, bIdle);
        if (nKey == 0) {
            MSUPDATE();
            if (int nHit = hit(aButtons, MSROW(), MSCOL())) {
                nLast = nHit;
                break;
            }
        } else if (nKey == K_UP || nKey == K_LEFT) {
            --nLast;
        } else if (nKey == K_DOWN || nKey == K_RIGHT) {
            ++nLast;
        } else if (nKey == K_ENTER) {
            break;
        } else if (nKey == K_ESC) {
            nLast = 0;
            break;
        } else if (int nMatch = HOTKEYMATCH(aHot, nKey)) {
            nLast = nMatch;
            break;
        } else {
            ERRORTONE();
        }
        if (nLast > n) nLast = 1;
        if (nLast < 1) nLast = n;
    }

    if (nLast != 0) {
        const ButtonRecord& b = aButtons[nLast - 1];
        MSMOUSEOFF();
        SHOWMENUBU(aButtons, pal);
        PUSHBUTTON(b.row, b.col, b.label, pal);
        BUTTON(b.row, b.col, b.label, pal);
        if (lMessages) messageLine(aButtons, nLast, pal);
    }
    SETCURSOR(1);
    return nLast;
}

}  // namespace dorvan
