#include "controls/msgbox.hpp"

#include <algorithm>
#include <functional>

#include "controls/buttonbar.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/look.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

const std::vector<std::string>& okButtons() {
    static const std::vector<std::string> kOk = {" ^O.K. "};
    return kOk;
}

// What tells the four boxes apart.
struct BoxKind {
    std::optional<std::string> cTitle;
    int nExtraWidth = 5;  // added to the longest line
    int nTextCol = 2;     // text column and width inset, from nLeft
    std::function<void(int nLeft, int m)> picture;
};

std::vector<std::string> splitLines(const std::string& cText) {
    std::vector<std::string> lines(1);
    for (char c : cText) {
        if (c == ';')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    return lines;
}

std::string codes(std::initializer_list<int> aCodes) {
    std::string s;
    for (int c : aCodes) s.push_back(static_cast<char>(c));
    return s;
}

void put(int nRow, int nCol, const std::string& cText, const std::string& cColor) {
    DEVPOS(nRow, nCol);
    DEVOUT(cText, cColor);
}

int showBox(const BoxKind& kind, const std::string& cText,
            const std::optional<std::vector<std::string>>& aButtons,
            const std::optional<Palette>& aColors, const Block& bIdle) {
    ConsoleGuard keep(ConsoleGuard::COLOR | ConsoleGuard::SCREEN);
    const std::vector<std::string>& aLabels = aButtons ? *aButtons : okButtons();
    const Palette pal = buttonPalette(aColors);

    const std::vector<std::string> aLines = splitLines(cText);
    size_t nLongest = 0;
    for (const std::string& l : aLines) nLongest = std::max(nLongest, l.size());
    const int nWidth = static_cast<int>(nLongest) + kind.nExtraWidth;
    const int nHeight = static_cast<int>(aLines.size()) + 6;
    const int nTop = (24 - nHeight) / 2;
    const int nLeft = (80 - nWidth) / 2;

    WINDOW(nTop, nLeft, nTop + nHeight, nLeft + nWidth, 0, kind.cTitle);
    if (kind.picture) kind.picture(nLeft, nTop + nHeight / 2);
    for (size_t i = 0; i < aLines.size(); ++i) {
        put(nTop + 2 + static_cast<int>(i), nLeft + kind.nTextCol,
            PADC(aLines[i], nWidth - kind.nTextCol), pal[PAL_TEXT]);
    }

    const std::vector<int> aCols =
        msgButtonColumns(aLabels, nLeft, nWidth, static_cast<bool>(kind.picture));
    std::vector<ButtonRecord> aRecords;
    for (size_t i = 0; i < aLabels.size(); ++i)
        aRecords.push_back({nTop + nHeight - 2, aCols[i], aLabels[i], std::nullopt});
    return MNUBUTTON(aRecords, pal, bIdle);
}

}  // namespace

std::vector<int> msgButtonColumns(const std::vector<std::string>& aLabels, int nLeft, int nWidth,
                                  bool lPicture) {
    const int n = static_cast<int>(aLabels.size());
    std::vector<int> aCols;
    if (n == 0) return aCols;
    int nTotal = 0;
    for (const std::string& l : aLabels) nTotal += static_cast<int>(l.size());
    const auto raw = [&](int i) { return static_cast<int>(aLabels[i].size()); };

    if (n == 1) {
        aCols.push_back(static_cast<int>(nLeft + nWidth / 2.0 - raw(0) / 2.0) + 1);
        return aCols;
    }
    if (lPicture) {
        aCols.push_back(static_cast<int>(nLeft + (nWidth - nTotal - 11) / double(n) - 1) + 5);
    } else {
        aCols.push_back(static_cast<int>(nLeft + (nWidth - nTotal) / 2.0 - 1));
        aCols.push_back(aCols[0] + raw(1) + 4);
    }
    // Further buttons: four columns after the end of the previous label, as
    // two equal labels stand, so that no edge or shadow overlaps the next.
    while (static_cast<int>(aCols.size()) < n) {
        const int i = static_cast<int>(aCols.size());
        aCols.push_back(aCols[i - 1] + raw(i - 1) + 4);
    }
    return aCols;
}

int MSGALERT(const std::string& cText, const std::optional<std::vector<std::string>>& aButtons,
             const std::optional<Palette>& aColors, const Block& bIdle) {
    return showBox(BoxKind{}, cText, aButtons, aColors, bIdle);
}

int MSGINFO(const std::string& cText, const std::optional<std::vector<std::string>>& aButtons,
            const std::optional<Palette>& aColors, const Block& bIdle) {
    BoxKind kind{" INFORMACION ", 10, 9, [](int nLeft, int m) {
                     const char* c = "W+/B";
                     put(m - 2, nLeft + 2, codes({32, 32, 32, 32, 32}), c);
                     put(m - 1, nLeft + 2, codes({32, 32, 223, 32, 32}), c);
                     put(m, nLeft + 2, codes({32, 223, 219, 32, 32}), c);
                     put(m + 1, nLeft + 2, codes({32, 220, 219, 220, 32}), c);
                     put(m + 2, nLeft + 2, codes({32, 32, 32, 32, 32}), c);
                 }};
    return showBox(kind, cText, aButtons, aColors, bIdle);
}

int MSGQUESTIO(const std::string& cText, const std::optional<std::vector<std::string>>& aButtons,
               const std::optional<Palette>& aColors, const Block& bIdle) {
    BoxKind kind{" ATENCION ", 10, 9, [](int nLeft, int m) {
                     const char* c = "W+/G";
                     put(m - 1, nLeft + 2, codes({220, 223, 223, 223, 220}), c);
                     put(m, nLeft + 2, codes({32, 32, 32, 220, 223}), c);
                     put(m + 1, nLeft + 2, codes({32, 32, 219, 32, 32}), c);
                     put(m + 2, nLeft + 2, codes({32, 32, 220, 32, 32}), c);
                 }};
    return showBox(kind, cText, aButtons, aColors, bIdle);
}

int MSGSTOP(const std::string& cText, const std::optional<std::vector<std::string>>& aButtons,
            const std::optional<Palette>& aColors, const Block& bIdle) {
    BoxKind kind{" S T O P ", 10, 9, [](int nLeft, int m) {
                     if (GFISVGA()) {
                         put(m - 2, nLeft + 2, codes({208, 220, 220, 209}), "R/W");
                         put(m - 1, nLeft + 2, "STOP", "W+/R");
                         put(m, nLeft + 2, codes({210, 223, 223, 211}), "R/W");
                     } else {
                         put(m - 1, nLeft + 2, " STOP ", "W+/R");
                     }
                 }};
    return showBox(kind, cText, aButtons, aColors, bIdle);
}

int MSGYESNO(const std::string& cText, const std::optional<std::vector<std::string>>& aButtons,
             const std::optional<Palette>& aColors, const Block& bIdle) {
    static const std::vector<std::string> kYesNo = {CP850(" ^Sí "), " ^No "};
    return MSGALERT(cText, aButtons ? *aButtons : kYesNo, buttonPalette(aColors), bIdle);
}

}  // namespace dorvan
