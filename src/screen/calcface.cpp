#include "screen/calcface.hpp"

#include "runtime/console/console.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

struct KeyLabel {
    int row;  // relative to the window's top
    int col;  // absolute with both offsets 0
    const char* text;
};

// The Enter key is drawn as a left triangle and the corner of a bent arrow.
// clang-format off
constexpr KeyLabel kLabels[] = {
    {4, 53, " C "},  {4, 59, "Im+"},  {4, 65, "Om-"},          {4, 71, "Mrc"},
    {6, 53, " 7 "},  {6, 59, " 8 "},  {6, 65, " 9 "},          {6, 71, " / "},
    {8, 53, " 4 "},  {8, 59, " 5 "},  {8, 65, " 6 "},          {8, 71, " * "},
    {10, 53, " 1 "}, {10, 59, " 2 "}, {10, 65, " 3 "},         {10, 71, " - "},
    {12, 53, " 0 "}, {12, 59, " . "}, {12, 65, "\x11\xC4\xD9"}, {12, 71, " + "},
                                      {14, 65, " % "},         {14, 71, " S "},
                                      {16, 65, "Qrt"},         {16, 71, "Esc"},
};
// clang-format on

void say(int nRow, int nCol, std::string_view cText) {
    DEVPOS(nRow, nCol);
    DEVOUT(cText);
}

}  // namespace

void CREAVENTAN(int nRowOff, int nColOff) {
    const int r = nRowOff;
    const int c = nColOff;
    WINDOW(r, 49 + c, r + 18, 79 + c, 0, "Calculadora");
    SETCOLOR("W+/N");
    for (const KeyLabel& k : kLabels) say(r + k.row, k.col + c, k.text);
    // The cross of arrows that tells the face can be moved.
    say(r + 14, 57 + c, "\x18");
    say(r + 15, 54 + c, "\x11- ");
    say(r + 15, 57 + c, " ");
    say(r + 15, 58 + c, " -\x10");
    say(r + 16, 57 + c, "\x19");
    WINDOW(r + 1, 50 + c, r + 3, 78 + c, 1);
}

void PULSADA(int nRow, int nColOff, std::string_view cKeyText) {
    SETCOLOR("N/W+");
    say(nRow, 49 + nColOff, cKeyText);
    KEYPAUSE(0.1);
    SETCOLOR("W+/N");
    say(nRow, 49 + nColOff, cKeyText);
}

}  // namespace dorvan
