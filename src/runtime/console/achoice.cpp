#include "runtime/console/achoice.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

namespace {

struct ListView {
    int top, left, height, width, n;
    const std::vector<std::string>& items;
    int cur = 1;
    int first = 1;  // item on the top row

    void keepVisible() {
        if (cur < first) first = cur;
        if (cur > first + height - 1) first = cur - height + 1;
        first = std::max(1, std::min(first, std::max(1, n - height + 1)));
        if (cur < first) first = cur;
    }
    void draw() const {
        Console& con = Console::get();
        for (int i = 0; i < height; ++i) {
            int idx = first + i;
            std::string line = idx <= n ? PADR(items[idx - 1], width) : SPACE(width);
            writeAt(top + i, left, line, idx == cur ? con.attrs[1] : con.attrs[0]);
        }
        con.row = top + (cur - first);
        con.col = left;
    }
};

// The list with its user function: what a key does to it.
struct Chooser {
    ListView& v;
    const AchoiceUdf& udf;
    AchoiceCursor* pCursor;

    void show() {
        v.keepVisible();
        v.draw();
    }

    // The user function's answer r to key: a result, or -1 to go on.
    int answer(int r, int key) {
        if (pCursor && pCursor->nGoto != 0) {
            if (pCursor->nGoto >= 1 && pCursor->nGoto <= v.n) v.cur = pCursor->nGoto;
            pCursor->nGoto = 0;
        }
        if (r == AC_ABORT) return 0;
        if (r == AC_SELECT) return v.cur;
        if (r == AC_GOTO && key > 0 && key < 256) {
            for (int k = 1; k <= v.n; ++k) {
                int idx = (v.cur - 1 + k) % v.n + 1;
                const std::string& it = v.items[idx - 1];
                if (!it.empty() &&
                    std::toupper(static_cast<unsigned char>(it[0])) == std::toupper(key)) {
                    v.cur = idx;
                    break;
                }
            }
        }
        return -1;
    }

    int ask(int mode, int key) { return answer(udf(mode, v.cur, v.cur - v.first), key); }

    static constexpr int kNoMode = -1, kNotMoving = -2;

    // A moving key moves the highlight; the mode it gives the user function
    // at an end, kNoMode, or kNotMoving for any other key.
    int move(int key) {
        int mode = kNoMode;
        switch (key) {
            case K_UP:
                if (v.cur == 1)
                    mode = AC_HITTOP;
                else
                    --v.cur;
                break;
            case K_DOWN:
                if (v.cur == v.n)
                    mode = AC_HITBOTTOM;
                else
                    ++v.cur;
                break;
            case K_PGUP:
                if (v.cur == 1)
                    mode = AC_HITTOP;
                else {
                    v.cur = std::max(1, v.cur - v.height);
                    v.first = std::max(1, v.first - v.height);
                }
                break;
            case K_PGDN:
                if (v.cur == v.n)
                    mode = AC_HITBOTTOM;
                else {
                    v.cur = std::min(v.n, v.cur + v.height);
                    v.first = v.first + v.height;
                }
                break;
            case K_HOME:
            case K_CTRL_PGUP:
                if (v.cur == 1) mode = AC_HITTOP;
                v.cur = 1;
                break;
            case K_END:
            case K_CTRL_PGDN:
                if (v.cur == v.n) mode = AC_HITBOTTOM;
                v.cur = v.n;
                break;
            case K_CTRL_HOME:
                v.cur = v.first;
                break;
            case K_CTRL_END:
                v.cur = std::min(v.first + v.height - 1, v.n);
                break;
            default:
                return kNotMoving;
        }
        return mode;
    }

    // One key: a result when it ends the choice, or -1.
    int onKey(int key) {
        if (const int mode = move(key); mode != kNotMoving) {
            if (mode == kNoMode || !udf) return -1;
            show();
            return ask(mode, 0);
        }
        if (udf) {
            show();
            return ask(AC_EXCEPT, key);
        }
        if (key == K_ENTER) return v.cur;
        if (key == K_ESC || key == K_LEFT || key == K_RIGHT) return 0;
        answer(AC_GOTO, key);
        return -1;
    }
};

}  // namespace

int ACHOICE(int nTop, int nLeft, int nBottom, int nRight, const std::vector<std::string>& acItems,
            const AchoiceUdf& udf, int nInitial, AchoiceCursor* pCursor) {
    ListView v{
        nTop,   nLeft, nBottom - nTop + 1, nRight - nLeft + 1, static_cast<int>(acItems.size()),
        acItems};
    ConsoleGuard keep(ConsoleGuard::CURSOR);
    SETCURSOR(0);
    if (v.n == 0) {
        if (udf) udf(AC_NOITEM, 0, 0);
        return 0;
    }
    v.cur = std::max(1, std::min(nInitial, v.n));
    v.keepVisible();
    Chooser c{v, udf, pCursor};
    while (true) {
        c.show();
        if (udf && Console::get().typeahead.empty()) {
            if (int r = c.ask(AC_IDLE, 0); r >= 0) return r;
            c.show();
        }
        if (int r = c.onKey(INKEY(0)); r >= 0) return r;
    }
}

}  // namespace dorvan
