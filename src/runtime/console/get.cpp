#include "runtime/console/get.hpp"

#include <algorithm>

#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

GetField GETNEW(int nRow, int nCol, std::function<std::string()> bGet,
                std::function<void(const std::string&)> bPut, std::string cName,
                std::string cColor) {
    GetField g;
    g.row = nRow;
    g.col = nCol;
    g.name = std::move(cName);
    g.varGet = std::move(bGet);
    g.varPut = std::move(bPut);
    Console& con = Console::get();
    g.colorSpec = cColor.empty() ? con.colorSpec : cColor;
    return g;
}

namespace {

void show(const GetField& g, bool active) {
    int attr = COLORATTR(g.colorSpec, active ? 1 : 0, CURRENTATTR(active ? 1 : 0));
    writeAt(g.row, g.col, g.buffer, attr);
    if (active) SETPOS(g.row, g.col + g.pos);
}

// The terminal shows its cursor only while the user types into a field.
struct Typing {
    Typing() { ++Console::get().fieldsTyping; }
    ~Typing() { --Console::get().fieldsTyping; }
    Typing(const Typing&) = delete;
    Typing& operator=(const Typing&) = delete;
};

// Edits one field; returns the key that ended it.
int editField(GetField& g) {
    const Typing typing;
    bool insert = false;
    int width = static_cast<int>(g.buffer.size());
    while (true) {
        show(g, true);
        int key = INKEY(0);
        switch (key) {
            case K_ESC:
            case K_ENTER:
            case K_UP:
            case K_DOWN:
            case K_PGUP:
            case K_PGDN:
                return key;
            case K_LEFT:
                if (g.pos > 0) --g.pos;
                break;
            case K_RIGHT:
                if (g.pos < width - 1) ++g.pos;
                break;
            case K_HOME:
                g.pos = 0;
                break;
            case K_END: {
                int end = static_cast<int>(RTRIM(g.buffer).size());
                g.pos = std::max(0, end < width ? end : width - 1);
                break;
            }
            case K_INS:
                insert = !insert;
                SETCURSOR(insert ? 2 : 1);
                break;
            case K_DEL:
                if (width == 0) break;  // an empty field has nothing to delete
                g.buffer.erase(g.pos, 1);
                g.buffer += ' ';
                g.changed = true;
                break;
            case K_BS:
                if (g.pos > 0) {
                    --g.pos;
                    g.buffer.erase(g.pos, 1);
                    g.buffer += ' ';
                    g.changed = true;
                }
                break;
            case 25:  // Ctrl+Y clears to the end
                if (width == 0) break;
                g.buffer.replace(g.pos, std::string::npos, std::string(width - g.pos, ' '));
                g.changed = true;
                break;
            default:
                if (key >= 32 && key < 256 && width > 0) {
                    char ch = static_cast<char>(key);
                    if (insert) {
                        g.buffer.insert(g.buffer.begin() + g.pos, ch);
                        g.buffer.resize(width);
                    } else {
                        g.buffer[g.pos] = ch;
                    }
                    g.changed = true;
                    if (++g.pos >= width) {
                        g.pos = width - 1;
                        return K_ENTER;  // typing past the end moves on
                    }
                }
                break;
        }
    }
}

}  // namespace

bool READMODAL(std::vector<GetField>& aGetList) {
    for (auto& g : aGetList) {
        g.buffer = g.varGet ? g.varGet() : g.buffer;
        g.pos = 0;
        g.changed = false;
        show(g, false);
    }
    bool assigned = false;
    size_t i = 0;
    while (i < aGetList.size()) {
        GetField& g = aGetList[i];
        int key = editField(g);
        show(g, false);
        if (key == K_ESC) return assigned;
        if (g.changed && g.varPut) {
            g.varPut(g.buffer);
            assigned = true;
        }
        if (key == K_UP) {
            if (i > 0) --i;
        } else if (key == K_PGUP || key == K_PGDN) {
            break;
        } else {
            ++i;
        }
    }
    return assigned;
}

}  // namespace dorvan
