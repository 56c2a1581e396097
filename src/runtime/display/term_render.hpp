#pragma once
// Turns frames into the bytes that bring a terminal from the last frame it
// shows to the new one: only the cells that differ, with the cheapest
// cursor moves and colour changes.
#include <array>
#include <functional>
#include <string>

#include "runtime/display/display.hpp"
#include "runtime/display/term_colors.hpp"
#include "runtime/display/term_glyphs.hpp"

namespace dorvan {
struct ScrollRegion {
    int top = -1, bottom = -1;  // terminal rows; top -1: the whole terminal
};
}  // namespace dorvan

namespace dorvan {

// The control sequences of the terminal in use (ANSI ones by default).
struct TermSequences {
    std::function<std::string(int row, int col)> cup;  // absolute move, 0-based
    std::string clear = "\x1b[H\x1b[2J";
    std::string sgr0 = "\x1b[0m";
    std::string showCursor = "\x1b[?25h";
    std::string hideCursor = "\x1b[?25l";
    // After writing the last column, CR LF reaches the start of the next row
    // (no auto-margin, or the margin waits as on xterm).
    bool safeEol = true;
    // Moving rows (empty: the terminal cannot): a scrolling region (0-based
    // rows) with scroll up at its bottom and down at its top, n at a time
    // when it can; or inserting and deleting n lines at the cursor.
    std::function<std::string(int top, int bottom)> csr;
    std::string ind, ri;
    std::function<std::string(int n)> indn, rin;
    std::function<std::string(int n)> il, dl;
    // Lines that scroll in, and cells erased, take the pen's background colour.
    bool bce = false;
    // Erasing to the end of the line, and n cells from the cursor (empty:
    // the terminal cannot); used only with bce.
    std::string el;
    std::function<std::string(int n)> ech;
    // The ANSI forms of all of them.
    static TermSequences ansiScrolling();
};

class TermRenderer {
public:
    TermRenderer(ColorMode mode, Charset cs, TermSequences seq = {},
                 const std::array<Rgb, 16>* palette = &kVgaRgb);

    // Appends what shows f, given that the terminal shows what was rendered last.
    void render(const Frame& f, std::string& out);
    // The terminal's contents are no longer known: the next render redraws all.
    void invalidate() { valid_ = false; }
    // Appends a notice that the terminal (width x height) is too small.
    void notice(std::string& out, int width, int height);
    // Forgets the colour and cursor state (after something else wrote).
    void forgetState();
    // Where cell (0, 0) of the screen stands on the terminal; the next
    // render redraws all.
    void setOrigin(int row, int col);
    // The terminal's size: rows move by scrolling only while no columns
    // lie beside the screen (they would move with the rows).
    void setTerminalSize(int width, int height);
    const TermSequences& sequences() const { return seq_; }
    const std::string& glyph(uint8_t code) const { return glyphs_[code]; }
    // Shows code with other bytes from now on; cells that hold it are redrawn.
    void setGlyph(uint8_t code, std::string bytes);
    // What a program that leaves the terminal must send for what the
    // renderer may have left set (the scrolling region).
    std::string leaveSequence() const { return keepRegion_ ? "\x1b[r" : ""; }

private:
    struct Shown {
        uint8_t ch = 0;
        Look look;
        bool stale = false;  // the terminal shows an old drawing of ch
        bool operator==(const Shown&) const = default;
    };
    void moveTo(int row, int col, const std::array<Shown, kRows * kCols>& want, std::string& out);
    void put(int row, int col, const Shown& s, std::string& out);
    size_t sgrCost(const Look& to) const;
    // A blank shows only its background: the foreground and blink are unseen.
    bool looksSame(const Shown& a, const Shown& b) const;
    bool penFits(const Shown& s, const Look& pen, bool known) const;
    Look penFor(const Shown& s, const Look& pen, bool known) const;
    bool scrollBlock(const std::array<Shown, kRows * kCols>& want, int top, int bottom,
                     std::string& out);
    // A vertical step from row to row that the scrolling region lets pass.
    bool stepFree(int fromRow, int toRow) const;
    void resetRegion(std::string& out);
    // Blanks from (row, col) erased at once when that is shorter; returns
    // the cells done (0: none).
    int eraseRun(int row, int col, int right, const std::array<Shown, kRows * kCols>& want,
                 std::string& out);

    SgrWriter sgr_;
    std::array<std::string, 256> glyphs_;
    std::array<bool, 256> blank_{};
    TermSequences seq_;
    std::array<Shown, kRows * kCols> shown_{};
    bool valid_ = false;
    bool glyphsChanged_ = false;     // setGlyph since the last render
    int curRow_ = -1, curCol_ = -1;  // -1: not known; col kCols: just past the last cell
    Look curLook_;
    bool lookKnown_ = false;
    int cursorShown_ = -1;  // -1 not known, 0 hidden, 1 shown
    int originRow_ = 0, originCol_ = 0;
    int termWidth_ = kCols, termHeight_ = kRows;
    // The ANSI scrolling region is left set between frames (it costs a
    // dozen bytes a move); region_ in terminal rows.
    bool keepRegion_ = false;
    bool regionUnsure_ = false;  // something else wrote since it was set
    ScrollRegion region_;
};

}  // namespace dorvan
