// F1 in the index and the viewer: the keys of every place, on one screen.
#include <array>

#include "help/help.hpp"
#include "help/key_table.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

constexpr int kFirstRow = 1;
constexpr int kLastRow = MAXROW - 1;
constexpr int kColumnWidth = 39;

}  // namespace

std::vector<int> hlpKeyListColumns() {
    // Each place goes whole into the first column with room for it.
    std::array<int, 2> used{0, 0};
    std::vector<int> column;
    for (const auto& place : keyTable()) {
        const int height = 1 + static_cast<int>(place.keys.size());
        int c = 0;
        while (c < 2 && used[c] + height > kLastRow - kFirstRow + 1) ++c;
        if (c == 2) c = 1;  // never happens with the table as it is; its test says so
        column.push_back(c);
        used[c] += height;
    }
    return column;
}

void HLPTECLAS() {
    ConsoleGuard keep(ConsoleGuard::SCREEN | ConsoleGuard::COLOR | ConsoleGuard::POSITION);
    SETCOLOR("N/W");
    WINDOW(0, 0, MAXROW, MAXCOL, 0, std::string("Teclas"));
    std::array<int, 2> row{kFirstRow, kFirstRow};
    const std::vector<int> column = hlpKeyListColumns();
    const auto& table = keyTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const int c = column[i];
        const int left = 1 + c * kColumnWidth;
        DEVPOS(row[c]++, left);
        DEVOUT(PADR(" " + CP850(table[i].name), kColumnWidth), "W+/B");
        for (const auto& k : table[i].keys) {
            DEVPOS(row[c], left + 1);
            DEVOUT(CP850(k.keys), "N/W");
            DEVPOS(row[c]++, left + 2 + kKeyHelpKeysWidth);
            DEVOUT(CP850(k.action), "N/W");
        }
    }
    INKEY(0);
}

}  // namespace dorvan
