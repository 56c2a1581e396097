// Positioned output, boxes, scrolling and screen images.
#include <algorithm>
#include <cmath>

#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/console/picture.hpp"
#include "runtime/console/printer.hpp"

namespace dorvan {

namespace {

int cut(double v) {
    return static_cast<int>(std::trunc(v));
}

struct Rect {
    int top, left, bottom, right;
    bool empty() const { return top > bottom || left > right; }
};

Rect clip(double t, double l, double b, double r) {
    Rect x{cut(t), cut(l), cut(b), cut(r)};
    x.top = std::max(x.top, 0);
    x.left = std::max(x.left, 0);
    x.bottom = std::min(x.bottom, MAXROW);
    x.right = std::min(x.right, MAXCOL);
    return x;
}

void put(int row, int col, uint8_t ch, uint8_t attr) {
    if (row < 0 || row > MAXROW || col < 0 || col > MAXCOL) return;
    Console::get().screen.at(row, col) = Cell{ch, attr};
}

bool toPrinter() {
    return Console::get().device == "PRINTER";
}

int attrFor(std::optional<std::string_view> cColor) {
    Console& con = Console::get();
    return cColor ? COLORATTR(*cColor, 0, con.attrs[0]) : con.attrs[0];
}

}  // namespace

void writeAt(int row, int col, std::string_view text, int attr) {
    for (size_t i = 0; i < text.size(); ++i)
        put(row, col + static_cast<int>(i), static_cast<uint8_t>(text[i]),
            static_cast<uint8_t>(attr));
    Console::get().touched();
}

void DEVPOS(double nRow, double nCol) {
    if (toPrinter()) {
        printerMoveTo(cut(nRow), cut(nCol));
        return;
    }
    SETPOS(nRow, nCol);
}

void SETPOS(double nRow, double nCol) {
    Console& con = Console::get();
    con.row = cut(nRow);
    con.col = cut(nCol);
    con.dirty = true;
}

int ROW() {
    return Console::get().row;
}
int COL() {
    return Console::get().col;
}

void DEVOUT(std::string_view cText, std::optional<std::string_view> cColor) {
    if (toPrinter()) {
        printerWrite(cText);
        return;
    }
    Console& con = Console::get();
    writeAt(con.row, con.col, cText, attrFor(cColor));
    con.col = std::min(con.col + static_cast<int>(cText.size()), MAXCOL + 1);
}

void DEVOUT(double nValue, std::optional<std::string_view> cColor) {
    DEVOUT(STR(nValue), cColor);
}

void DEVOUTPICT(std::string_view cText, std::string_view cPicture,
                std::optional<std::string_view> cColor) {
    DEVOUT(TRANSFORM(cText, cPicture), cColor);
}

void DEVOUTPICT(double nValue, std::string_view cPicture, std::optional<std::string_view> cColor) {
    DEVOUT(TRANSFORM(nValue, cPicture), cColor);
}

void QOUT(std::string_view cText) {
    Console& con = Console::get();
    con.col = 0;
    if (con.row >= MAXROW) {
        SCROLL(0, 0, MAXROW, MAXCOL, 1);
        con.row = MAXROW;
    } else {
        ++con.row;
    }
    writeAt(con.row, 0, cText, con.attrs[0]);
    con.col = std::min(static_cast<int>(cText.size()), MAXCOL + 1);
}

// The cursor stays: clearing the screen and homing it are two steps (CLS).
void SCROLL() {
    SCROLL(0, 0, MAXROW, MAXCOL, 0);
}

void SCROLL(double nTop, double nLeft, double nBottom, double nRight, int nLines) {
    Rect r = clip(nTop, nLeft, nBottom, nRight);
    if (r.empty()) return;
    Console& con = Console::get();
    Cell blank{' ', static_cast<uint8_t>(con.attrs[0])};
    int height = r.bottom - r.top + 1;
    if (nLines == 0 || std::abs(nLines) >= height) {
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) con.screen.at(y, x) = blank;
    } else if (nLines > 0) {
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                con.screen.at(y, x) = y + nLines <= r.bottom ? con.screen.at(y + nLines, x) : blank;
    } else {
        int n = -nLines;
        for (int y = r.bottom; y >= r.top; --y)
            for (int x = r.left; x <= r.right; ++x)
                con.screen.at(y, x) = y - n >= r.top ? con.screen.at(y - n, x) : blank;
    }
    con.touched();
}

void DISPBOX(double nTop, double nLeft, double nBottom, double nRight, int nType,
             std::optional<std::string_view> cColor) {
    static const char single[] = "\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3";
    static const char dbl[] = "\xC9\xCD\xBB\xBA\xBC\xCD\xC8\xBA";
    DISPBOX(nTop, nLeft, nBottom, nRight, std::string_view(nType == 2 ? dbl : single, 8), cColor);
}

void DISPBOX(double nTop, double nLeft, double nBottom, double nRight, std::string_view cFrame,
             std::optional<std::string_view> cColor) {
    int t = cut(nTop), l = cut(nLeft), b = cut(nBottom), r = cut(nRight);
    if (t > b || l > r) return;
    uint8_t attr = static_cast<uint8_t>(attrFor(cColor));
    auto f = [&](size_t i) {
        return static_cast<uint8_t>(i < cFrame.size() ? cFrame[i]
                                                      : (cFrame.empty() ? ' ' : cFrame.back()));
    };
    // Frame order: top-left, top, top-right, right, bottom-right, bottom, bottom-left, left, fill.
    for (int x = l + 1; x < r; ++x) {
        put(t, x, f(1), attr);
        put(b, x, f(5), attr);
    }
    for (int y = t + 1; y < b; ++y) {
        put(y, l, f(7), attr);
        put(y, r, f(3), attr);
    }
    put(t, l, f(0), attr);
    put(t, r, f(2), attr);
    put(b, r, f(4), attr);
    put(b, l, f(6), attr);
    if (cFrame.size() >= 9)
        for (int y = t + 1; y < b; ++y)
            for (int x = l + 1; x < r; ++x) put(y, x, static_cast<uint8_t>(cFrame[8]), attr);
    Console& con = Console::get();
    con.row = t + 1;
    con.col = l + 1;
    con.touched();
}

std::string SAVESCREEN(double nTop, double nLeft, double nBottom, double nRight) {
    Rect r = clip(nTop, nLeft, nBottom, nRight);
    std::string image;
    if (r.empty()) return image;
    image.reserve(static_cast<size_t>((r.bottom - r.top + 1) * (r.right - r.left + 1) * 2));
    const Screen& s = Console::get().screen;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            image += static_cast<char>(s.at(y, x).ch);
            image += static_cast<char>(s.at(y, x).attr);
        }
    return image;
}

void RESTSCREEN(double nTop, double nLeft, double nBottom, double nRight,
                const std::string& cImage) {
    Rect r = clip(nTop, nLeft, nBottom, nRight);
    if (r.empty()) return;
    Screen& s = Console::get().screen;
    size_t i = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) {
            if (i + 1 >= cImage.size()) goto done;
            s.at(y, x) = Cell{static_cast<uint8_t>(cImage[i]), static_cast<uint8_t>(cImage[i + 1])};
            i += 2;
        }
done:
    Console::get().touched();
}

void XSAVESCR() {
    Console& con = Console::get();
    con.savedSlot = std::make_pair(SAVESCREEN(), std::make_pair(con.row, con.col));
}

void XRESTSCR() {
    Console& con = Console::get();
    if (!con.savedSlot) return;
    RESTSCREEN(0, 0, MAXROW, MAXCOL, con.savedSlot->first);
    con.row = con.savedSlot->second.first;
    con.col = con.savedSlot->second.second;
    con.savedSlot.reset();
}

int SETCURSOR(std::optional<int> nShape) {
    Console& con = Console::get();
    int previous = con.cursorShape;
    if (nShape) {
        con.cursorShape = *nShape;
        con.dirty = true;
    }
    return previous;
}

void DISPBEGIN() {
    ++Console::get().dispNest;
}

void DISPEND() {
    Console& con = Console::get();
    if (con.dispNest > 0 && --con.dispNest == 0) con.present();
}

}  // namespace dorvan
