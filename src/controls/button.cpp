#include "controls/button.hpp"

#include "controls/hotkey.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/look.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

// What the three drawings take from a label and a palette.
struct Face {
    int nPos = 0;
    std::string cHot;
    std::string cText;
    int nLen = 0;
    int nRaw = 0;
    Palette pal;
    std::string bright;  // "W+/" + background of entry 2
    std::string dark;    // "N/" + background of entry 2
};

Face prepare(const std::string& cLabel, const std::optional<Palette>& aColors) {
    Face f;
    f.nPos = POSKEY(cLabel);
    f.cHot = HOTKEY(cLabel);
    f.cText = cLabel;
    if (f.nPos > 0) f.cText.erase(f.nPos - 1, 1);
    f.nLen = static_cast<int>(f.cText.size());
    f.nRaw = static_cast<int>(cLabel.size());
    f.pal = buttonPalette(aColors);
    const std::string& e2 = f.pal[PAL_BEVEL];
    const size_t slash = e2.find('/');
    const std::string cBack = slash == std::string::npos ? std::string() : e2.substr(slash + 1);
    f.bright = "W+/" + cBack;
    f.dark = "N/" + cBack;
    return f;
}

void put(int nRow, int nCol, const std::string& cText, const std::string& cColor) {
    DEVPOS(nRow, nCol);
    DEVOUT(cText, cColor);
}

std::string rep(int nChar, int nTimes) {
    return nTimes > 0 ? std::string(nTimes, static_cast<char>(nChar)) : std::string();
}

// The face with its hot character; shift 1 for the pressed drawing. A label
// without a marker shows no hot character (there is no cell for one).
void face(const Face& f, int nRow, int nCol, int shift, const std::string& cText,
          const std::string& cHot) {
    put(nRow, nCol + shift, f.cText, cText);
    if (f.nPos > 0 && !f.cHot.empty()) put(nRow, nCol + f.nPos - 1 + shift, f.cHot, cHot);
}

void blanks(int nTop, int nBottom, int nCol, int nWidth, const std::string& cColor) {
    for (int r = nTop; r <= nBottom; ++r) put(r, nCol, rep(' ', nWidth), cColor);
}

}  // namespace

const Palette& defaultButtonPalette() {
    static const Palette kDefault = {"W+/W", "N/W", "N/W", "N/W", "N/W"};
    return kDefault;
}

Palette buttonPalette(const std::optional<Palette>& aColors) {
    Palette pal = aColors.value_or(defaultButtonPalette());
    // A short palette takes the missing roles from the default one.
    for (size_t i = pal.size(); i < defaultButtonPalette().size(); ++i)
        pal.push_back(defaultButtonPalette()[i]);
    return pal;
}

void BUTTON(int nRow, int nCol, const std::string& cLabel, const std::optional<Palette>& aColors) {
    ConsoleGuard keep(ConsoleGuard::COLOR | ConsoleGuard::EVEN_ON_THROW);
    const Face f = prepare(cLabel, aColors);
    switch (SETLOOK()) {
        case 0:
            put(nRow - 1, nCol, rep(205, f.nLen), f.bright);
            put(nRow, nCol - 1, rep(203, 1), f.bright);
            put(nRow, nCol, rep(219, f.nLen) + rep(202, 1), f.dark);
            put(nRow + 1, nCol, rep(204, f.nLen), f.dark);
            break;
        case 1:
            WINDOW(nRow - 1, nCol - 1, nRow + 1, nCol + f.nLen, 0, std::nullopt, std::nullopt,
                   std::nullopt, f.pal);
            break;
        default:
            put(nRow, nCol + 1, rep(219, f.nLen - 1) + rep(220, 1), f.dark);
            put(nRow + 1, nCol + 1, rep(223, f.nLen), f.dark);
            break;
    }
    face(f, nRow, nCol, 0, f.pal[PAL_TEXT], f.pal[PAL_HOT]);
}

void TEXTBUTTON(int nRow, int nCol, const std::string& cLabel,
                const std::optional<Palette>& aColors) {
    ConsoleGuard keep(ConsoleGuard::COLOR | ConsoleGuard::EVEN_ON_THROW);
    const Face f = prepare(cLabel, aColors);
    face(f, nRow, nCol, 0, f.pal[PAL_FOCUS], f.pal[PAL_FOCUS_HOT]);
}

void PUSHBUTTON(int nRow, int nCol, const std::string& cLabel,
                const std::optional<Palette>& aColors) {
    ConsoleGuard keep(ConsoleGuard::COLOR | ConsoleGuard::EVEN_ON_THROW);
    const Face f = prepare(cLabel, aColors);
    // The pressed drawing reaches into the neighbours' cells (the next
    // button's edge, a window's border): they get back what they showed.
    const int nTop = nRow - 1, nLeft = nCol - 1, nBottom = nRow + 1, nRight = nCol + f.nRaw + 1;
    const std::string cUnder = SAVESCREEN(nTop, nLeft, nBottom, nRight);
    switch (SETLOOK()) {
        case 0:
            blanks(nRow - 1, nRow + 1, nCol - 1, f.nRaw + 2, f.pal[PAL_BEVEL]);
            put(nRow, nCol + 1, rep(219, f.nRaw - 1) + rep(202, 1), f.bright);
            put(nRow + 1, nCol + 1, rep(204, f.nRaw - 1), f.bright);
            put(nRow - 1, nCol + 1, rep(205, f.nRaw - 1), f.dark);
            put(nRow, nCol, rep(203, 1), f.dark);
            face(f, nRow, nCol, 1, f.pal[PAL_FOCUS], f.pal[PAL_FOCUS_HOT]);
            KEYPAUSE(0.35);
            break;
        case 1:
            blanks(nRow - 1, nRow + 1, nCol - 1, f.nRaw + 3, f.pal[PAL_TEXT]);
            WINDOW(nRow - 1, nCol, nRow + 1, nCol + f.nRaw + 1, 1, std::nullopt, std::nullopt,
                   std::nullopt, f.pal);
            face(f, nRow, nCol, 1, f.pal[PAL_FOCUS], f.pal[PAL_FOCUS_HOT]);
            KEYPAUSE(0.35);
            break;
        default:
            put(nRow, nCol, rep(' ', f.nRaw), f.pal[PAL_BEVEL]);
            put(nRow + 1, nCol, rep(' ', f.nRaw), f.pal[PAL_BEVEL]);
            face(f, nRow, nCol, 1, f.pal[PAL_FOCUS], f.pal[PAL_FOCUS_HOT]);
            KEYPAUSE(0.35);
            break;
    }
    RESTSCREEN(nTop, nLeft, nBottom, nRight, cUnder);
    BUTTON(nRow, nCol, cLabel, f.pal);
}

void SHOWMENUBU(const std::vector<ButtonRecord>& aButtons, const std::optional<Palette>& aColors) {
    const Palette pal = buttonPalette(aColors);
    for (const ButtonRecord& b : aButtons) BUTTON(b.row, b.col, b.label, pal);
}

}  // namespace dorvan
