#include "runtime/console/achoice.hpp"

#include <algorithm>
#include <cctype>

#include "runtime/console/console.hpp"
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

}  // namespace

int ACHOICE(int nTop, int nLeft, int nBottom, int nRight, const std::vector<std::string>& acItems,
            const AchoiceUdf& udf, int nInitial, AchoiceCursor* pCursor) {
    ListView v{nTop, nLeft, nBottom - nTop + 1, nRight - nLeft + 1,
               static_cast<int>(acItems.size()), acItems};
    int savedCursor = SETCURSOR(0);
    auto finish = [&](int result) {
        SETCURSOR(savedCursor);
        return result;
    };
    if (v.n == 0) {
        if (udf) udf(AC_NOITEM, 0, 0);
        return finish(0);
    }
    v.cur = std::max(1, std::min(nInitial, v.n));
    v.keepVisible();

    // Answers of the user function: a result, or -1 to go on.
    auto answer = [&](int r, int key) -> int {
        if (pCursor && pCursor->nGoto != 0) {
            if (pCursor->nGoto >= 1 && pCursor->nGoto <= v.n) v.cur = pCursor->nGoto;
            pCursor->nGoto = 0;
        }
        if (r == AC_ABORT) return 0;
        if (r == AC_SELECT) return v.cur;
        if (r == AC_GOTO && key > 0 && key < 256) {
            for (int k = 1; k <= v.n; ++k) {
                int idx = (v.cur - 1 + k) % v.n + 1;
                const std::string& it = acItems[idx - 1];
                if (!it.empty() && std::toupper(static_cast<unsigned char>(it[0])) == std::toupper(key)) {
                    v.cur = idx;
                    break;
                }
            }
        }
        return -1;
    };

    while (true) {
        v.keepVisible();
        v.draw();
        if (udf && Console::get().typeahead.empty()) {
            int r = answer(udf(AC_IDLE, v.cur, v.cur - v.first), 0);
            if (r >= 0) return finish(r);
            v.keepVisible();
            v.draw();
        }
        int key = INKEY(0);
        int mode = -1;
        switch (key) {
            case K_UP:
                if (v.cur == 1) mode = AC_HITTOP;
                else --v.cur;
                break;
            case K_DOWN:
                if (v.cur == v.n) mode = AC_HITBOTTOM;
                else ++v.cur;
                break;
            case K_PGUP:
                if (v.cur == 1) mode = AC_HITTOP;
                else {
                    v.cur = std::max(1, v.cur - v.height);
                    v.first = std::max(1, v.first - v.height);
                }
                break;
            case K_PGDN:
                if (v.cur == v.n) mode = AC_HITBOTTOM;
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
                if (udf) {
                    v.keepVisible();
                    v.draw();
                    int r = answer(udf(AC_EXCEPT, v.cur, v.cur - v.first), key);
                    if (r >= 0) return finish(r);
                } else if (key == K_ENTER) {
                    return finish(v.cur);
                } else if (key == K_ESC || key == K_LEFT || key == K_RIGHT) {
                    return finish(0);
                } else {
                    answer(AC_GOTO, key);
                }
                continue;
        }
        if (mode >= 0 && udf) {
            v.keepVisible();
            v.draw();
            int r = answer(udf(mode, v.cur, v.cur - v.first), 0);
            if (r >= 0) return finish(r);
        }
    }
}

}  // namespace dorvan
