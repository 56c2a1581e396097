#include "menu/menu.hpp"

#include "controls/button.hpp"
#include "controls/hotkey.hpp"
#include "mouse/keywait.hpp"
#include "mouse/mouse.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

// Menus take the buttons' default palette; one short of a role takes it whole.
Palette paletteOr(const std::optional<Palette>& aColors) {
    return aColors && aColors->size() >= 5 ? *aColors : defaultButtonPalette();
}

void drawItem(int nRow, int nCol, const std::string& cLabel, const std::string& textColour,
              const std::string& hotColour) {
    ConsoleGuard keep(ConsoleGuard::COLOR);
    int nPos = POSKEY(cLabel);
    std::string text = cLabel;
    if (nPos > 0) text.erase(nPos - 1, 1);
    DEVPOS(nRow, nCol);
    DEVOUT(text, textColour);
    DEVPOS(nRow, nCol + nPos - 1);
    DEVOUT(HOTKEY(cLabel), hotColour);
}

void messageLine(const std::vector<MenuItem>& items, int nOpt, const Palette& colours) {
    if (!items.front().message) return;
    const auto& m = items[nOpt - 1].message;
    DEVPOS(24, 0);
    DEVOUT(PADC(m ? *m : std::string(), 80), colours[PAL_FOCUS]);
}

// The first item whose row and columns (label with its marker) hold the cell.
int itemHit(const std::vector<MenuItem>& items, int row, int col) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& it = items[i];
        if (row == it.row && col >= it.col && col <= it.col + static_cast<int>(it.label.size()))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::vector<std::string> hotKeys(const std::vector<MenuItem>& items) {
    std::vector<std::string> hot;
    for (const auto& it : items) hot.push_back(HOTKEY(it.label));
    return hot;
}

void drawAll(const std::vector<MenuItem>& items, int nOpt, const Palette& colours) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& it = items[i];
        if (static_cast<int>(i) + 1 == nOpt)
            MNUPUSH(it.row, it.col, it.label, colours);
        else
            MNUBAR(it.row, it.col, it.label, colours);
    }
}

int wrap(int nOpt, int n) {
    if (nOpt > n) return 1;
    if (nOpt < 1) return n;
    return nOpt;
}

}  // namespace

void MNUBAR(int nRow, int nCol, const std::string& cLabel, std::optional<Palette> aColors) {
    Palette c = paletteOr(aColors);
    drawItem(nRow, nCol, cLabel, c[PAL_TEXT], c[PAL_HOT]);
}

void MNUPUSH(int nRow, int nCol, const std::string& cLabel, std::optional<Palette> aColors) {
    Palette c = paletteOr(aColors);
    drawItem(nRow, nCol, cLabel, c[PAL_FOCUS], c[PAL_FOCUS_HOT]);
}

void MNUDISPLAY(const std::vector<MenuItem>& aItems, std::optional<Palette> aColors) {
    Palette c = paletteOr(aColors);
    for (const auto& it : aItems) MNUBAR(it.row, it.col, it.label, c);
}

int MNUMAIN(const std::vector<MenuItem>& aBar, std::optional<Palette> aColors, const Block& bIdle) {
    CallFrame frame("MNUMAIN");
    const int n = static_cast<int>(aBar.size());
    int nOpt = 1;
    int result = 0;
    Palette colours = paletteOr(aColors);
    SETCURSOR(0);
    std::vector<std::string> hot = hotKeys(aBar);
    MNUDISPLAY(aBar, colours);

    auto open = [&](int item) {
        MNUDISPLAY(aBar, colours);
        MNUPUSH(aBar[item - 1].row, aBar[item - 1].col, aBar[item - 1].label, colours);
        messageLine(aBar, item, colours);
        ConsoleGuard keep(ConsoleGuard::SCREEN);
        result = aBar[item - 1].action ? aBar[item - 1].action() : 0;
    };

    while (true) {
        drawAll(aBar, nOpt, colours);
        messageLine(aBar, nOpt, colours);
        int nKey = MSKEYWAIT(0, bIdle);
        if (nKey == K_ESC) {
            nOpt = 0;
            break;
        }
        switch (nKey) {
            case 0: {
                MSUPDATE();
                int hit = itemHit(aBar, MSROW(), MSCOL());
                if (hit) {
                    nOpt = hit;
                    open(nOpt);
                }
                break;
            }
            case K_LEFT:
                --nOpt;
                break;
            case K_RIGHT:
                ++nOpt;
                break;
            case K_ENTER:
            case K_UP:
            case K_DOWN:
                open(nOpt);
                break;
            default: {
                int match = HOTKEYMATCH(hot, nKey);
                if (match) {
                    nOpt = match;
                    open(nOpt);
                } else {
                    ERRORTONE();
                }
            }
        }
        if (result == -1 || result == -2) {
            nOpt += result == -1 ? -1 : 1;
            KEYBOARD("\r");
        }
        result = 0;
        nOpt = wrap(nOpt, n);
    }
    SETCURSOR(1);
    return nOpt;
}

int MNUPOPUP(const std::vector<MenuItem>& aItems, std::optional<Palette> aColors,
             const Block& bIdle) {
    CallFrame frame("MNUPOPUP");
    const int n = static_cast<int>(aItems.size());
    int nOpt = 1;
    const MenuItem& first = aItems.front();
    int top = first.row - 1, left = first.col - 1;
    int bottom = first.row + n, right = first.col + static_cast<int>(first.label.size()) - 1;
    ConsoleGuard keep(ConsoleGuard::SCREEN);
    Palette colours = paletteOr(aColors);
    SETCURSOR(0);
    std::vector<std::string> hot = hotKeys(aItems);
    WINDOW(top, left, bottom, right, 0, std::nullopt, std::nullopt, std::nullopt, colours);
    MNUDISPLAY(aItems, colours);

    while (true) {
        drawAll(aItems, nOpt, colours);
        messageLine(aItems, nOpt, colours);
        int nKey = MSKEYWAIT(0, bIdle);
        bool done = false;
        switch (nKey) {
            case 0: {
                int hit = itemHit(aItems, MSROW(), MSCOL());
                if (hit) {
                    nOpt = hit;
                    done = true;
                }
                break;
            }
            case K_UP:
                --nOpt;
                break;
            case K_DOWN:
                ++nOpt;
                break;
            case K_LEFT:
                nOpt = -1;
                done = true;
                break;
            case K_RIGHT:
                nOpt = -2;
                done = true;
                break;
            case K_ENTER:
                done = true;
                break;
            case K_ESC:
                nOpt = 0;
                done = true;
                break;
            default: {
                int match = HOTKEYMATCH(hot, nKey);
                if (match) {
                    nOpt = match;
                    done = true;
                } else {
                    ERRORTONE();
                }
            }
        }
        if (done) break;
        nOpt = wrap(nOpt, n);
    }

    if (nOpt > 0) {
        const MenuItem& chosen = aItems[nOpt - 1];
        MNUDISPLAY(aItems, colours);
        MNUPUSH(chosen.row, chosen.col, chosen.label, colours);
        MNUBAR(chosen.row, chosen.col, chosen.label, colours);
        messageLine(aItems, nOpt, colours);
        if (chosen.action) chosen.action();
    }
    SETCURSOR(1);
    return nOpt;
}

}  // namespace dorvan
