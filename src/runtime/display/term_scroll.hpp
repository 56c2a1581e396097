#pragma once
// Finding a block of rows that moved up or down between two frames, and the
// terminal's own sequences that move it, so only the rows that appear need
// sending.
#include <functional>
#include <optional>
#include <string>

#include "runtime/display/term_render.hpp"

namespace dorvan {

// Rows top..bottom scroll by shift: > 0 their contents move up, < 0 down.
// The |shift| rows left at the other end hold nothing known afterwards.
struct ScrollMove {
    int top = 0, bottom = 0, shift = 0;
};

// The move over rows first..last that leaves the fewest cells to send.
// diff(r, s) counts the cells of the new row r that differ from the shown
// row s; rowKey(r, s) is true when the new row r may equal the shown row s
// as a whole (a cheap first test). overheadCells is what a move costs,
// counted in cells. None when no move saves anything.
std::optional<ScrollMove> findScroll(int first, int last, int width,
                                     const std::function<int(int, int)>& diff,
                                     const std::function<bool(int, int)>& rowKey,
                                     int overheadCells);

// Where the screen stands on the terminal: its first row, its first column,
// and the terminal's number of rows.
struct ScrollPlace {
    int originRow = 0, originCol = 0;
    int terminalRows = kRows;
};

// What moves the rows on this terminal (a scrolling region with scroll
// up/down; or line insert/delete, when the screen reaches the terminal's
// last row, so no row below it moves); empty when it offers neither. The
// cursor is left anywhere.
// kept: the scrolling region the terminal has now, or null; with it, the region is set only when it
// differs and is left set afterwards (the caller resets it before a row
// move could cross its edges, and when it leaves).
std::string scrollBytes(const TermSequences& seq, const ScrollMove& m, const ScrollPlace& at,
                        ScrollRegion* kept = nullptr);
bool canScroll(const TermSequences& seq);

class TermInfo;
// Fills seq's row moves from the terminal's entry (csr with ind and ri,
// indn and rin; il and dl, or il1 and dl1 repeated).
void addScrolling(TermSequences& seq, const TermInfo& info);

}  // namespace dorvan
