#include "screen/window.hpp"

#include <cmath>

#include "runtime/console/console_guard.hpp"
#include "runtime/console/console_state.hpp"
#include "screen/look.hpp"

namespace dorvan {

namespace {

void singleBox(int t, int l, int b, int r, std::optional<std::string_view> colour) {
    DISPBOX(t, l, b, r, "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3", colour);
}

void bevel(int t, int l, int b, int r, const char* light, const char* dark) {
    SETCOLOR(light);
    SCROLL(t, l, b, r, 0);
    singleBox(t, l, b, r, light);
    SETCOLOR(dark);
    DEVPOS(t, r);
    DEVOUT("\xBF");
    for (int y = t + 1; y <= b; ++y) {
        DEVPOS(y, r);
        DEVOUT("\xB3");
    }
    DEVPOS(b, l + 1);
    DEVOUT(REPLICATE("\xC4", r - l - 1) + "\xD9");
}

}  // namespace

void WINDOW(double nTop, double nLeft, double nBottom, double nRight, std::optional<int> nStyle,
            std::optional<std::string> cTitle, std::optional<std::string> cTitleColor,
            std::optional<int> nTitleAlign, std::optional<Palette> aColors) {
    ConsoleGuard keep(ConsoleGuard::COLOR);
    int look = SETLOOK();
    int style = nStyle.value_or(0);
    std::string titleColour = cTitleColor.value_or("W+/R");
    int align = nTitleAlign.value_or(1);
    Palette colours = aColors.value_or(Palette{"W+/W"});
    if (colours.empty()) colours.push_back("W+/W");
    int t = static_cast<int>(std::trunc(nTop)), l = static_cast<int>(std::trunc(nLeft));
    int b = static_cast<int>(std::trunc(nBottom)), r = static_cast<int>(std::trunc(nRight));

    if (look == 0 || look == 1) {
        if (style == 0)
            bevel(t, l, b, r, "W+/W", "N/W");
        else if (style == 1)
            bevel(t, l, b, r, "N/W", "W+/W");
    } else {
        SCRSHADOW(t + 1, l + 2, b + 1, r + 2);
        SETCOLOR(colours[PAL_TEXT]);
        SCROLL(t, l, b, r, 0);
        if (look == 2)
            DISPBOX(t, l, b, r, "\xC8\xCC\xC9\xCB\xCF\xCD\xCE\xCA\xFF");
        else
            singleBox(t, l, b, r, std::nullopt);
    }

    if (cTitle) {
        const std::string& title = *cTitle;
        int len = static_cast<int>(title.size());
        SETCOLOR(titleColour);
        switch (align) {
            case 0:
                DEVPOS(t, l + 2);
                DEVOUT(" " + title + " ");
                break;
            case 1:
                DEVPOS(t, l + static_cast<int>(std::trunc((r - l) / 2.0 - len / 2.0)));
                DEVOUT(" " + title + " ");
                break;
            case 2:
                DEVPOS(t, r - len - 4);
                DEVOUT(" " + title + " ");
                break;
            case 3:
                DEVPOS(t, l);
                DEVOUT(PADC(title, r - l + 1));
                break;
            default:
                break;
        }
    }
}

void SCRSHADOW(double nTop, double nLeft, double nBottom, double nRight) {
    std::string image = SAVESCREEN(nTop, nLeft, nBottom, nRight);
    for (size_t i = 1; i < image.size(); i += 2) image[i] = 0x07;
    RESTSCREEN(nTop, nLeft, nBottom, nRight, image);
}

}  // namespace dorvan
