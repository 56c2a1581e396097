#include "runtime/display/term_render.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

#include "runtime/display/pointer.hpp"
#include "runtime/display/term_scroll.hpp"

namespace dorvan {

namespace {

std::string ansiCup(int row, int col) {
    return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
}

// Splits text into lines of at most width characters, at blanks when it can.
std::vector<std::string> wrap(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        while (static_cast<int>(word.size()) > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty()) continue;
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace

TermSequences TermSequences::ansiScrolling() {
    TermSequences s;
    s.csr = [](int top, int bottom) {
        return "\x1b[" + std::to_string(top + 1) + ';' + std::to_string(bottom + 1) + 'r';
    };
    s.ind = "\n";
    s.ri = "\x1bM";
    s.indn = [](int n) { return "\x1b[" + std::to_string(n) + 'S'; };
    s.rin = [](int n) { return "\x1b[" + std::to_string(n) + 'T'; };
    s.il = [](int n) { return "\x1b[" + std::to_string(n) + 'L'; };
    s.dl = [](int n) { return "\x1b[" + std::to_string(n) + 'M'; };
    s.bce = true;
    s.el = "\x1b[K";
    s.ech = [](int n) { return "\x1b[" + std::to_string(n) + 'X'; };
    return s;
}

TermRenderer::TermRenderer(ColorMode mode, Charset cs, TermSequences seq,
                           const std::array<Rgb, 16>* palette)
    : sgr_(mode, palette), glyphs_(glyphBytes(cs)), seq_(std::move(seq)) {
    if (!seq_.cup) seq_.cup = ansiCup;
    for (int i = 0; i < 256; ++i)
        blank_[static_cast<size_t>(i)] = glyphs_[static_cast<size_t>(i)] == " ";
    keepRegion_ = seq_.csr && seq_.csr(0, 1) == "\x1b[1;2r";
}

bool TermRenderer::stepFree(int fromRow, int toRow) const {
    if (region_.top < 0) return true;
    // Line feeds scroll at the region's bottom, and cursor steps stop at
    // its edges.
    const int top = region_.top - originRow_, bottom = region_.bottom - originRow_;
    if (toRow > fromRow) return !(fromRow <= bottom && toRow > bottom);
    return !(fromRow >= top && toRow < top);
}

void TermRenderer::resetRegion(std::string& out) {
    if (region_.top < 0 && !regionUnsure_) return;
    out += "\x1b[r";  // also homes the cursor
    region_ = ScrollRegion{};
    regionUnsure_ = false;
    curRow_ = curCol_ = -1;
}

bool TermRenderer::penFits(const Shown& s, const Look& pen, bool known) const {
    if (!known || pen.fg < 0) return false;  // fg -1: a cell whose contents are not known
    if (s.look == pen) return true;
    if (!blank_[s.ch]) return false;
    switch (sgr_.mode()) {
        case ColorMode::Mono:
            return ((s.look.bg & 7) != 0) == ((pen.bg & 7) != 0);  // reverse or not
        case ColorMode::Ansi8:
            return (s.look.bg & 7) == (pen.bg & 7);
        default:
            return s.look.bg == pen.bg;
    }
}

bool TermRenderer::looksSame(const Shown& a, const Shown& b) const {
    return a.ch == b.ch && !b.stale && penFits(a, b.look, true);
}

void TermRenderer::setGlyph(uint8_t code, std::string bytes) {
    if (glyphs_[code] == bytes) return;
    glyphs_[code] = std::move(bytes);
    // What the terminal shows for the code is no longer what is wanted.
    for (Shown& s : shown_)
        if (s.ch == code) s.stale = true;
    glyphsChanged_ = true;
}

void TermRenderer::forgetState() {
    if (keepRegion_) regionUnsure_ = true;
    curRow_ = curCol_ = -1;
    lookKnown_ = false;
    cursorShown_ = -1;
}

void TermRenderer::setTerminalSize(int width, int height) {
    termWidth_ = width;
    termHeight_ = height;
}

void TermRenderer::setOrigin(int row, int col) {
    if (row == originRow_ && col == originCol_) return;
    originRow_ = row;
    originCol_ = col;
    valid_ = false;
    curRow_ = curCol_ = -1;
}

size_t TermRenderer::sgrCost(const Look& to) const {
    if (lookKnown_ && to == curLook_) return 0;
    std::string s;
    sgr_.change(s, to, curLook_, lookKnown_);
    return s.size();
}

Look TermRenderer::penFor(const Shown& s, const Look& pen, bool known) const {
    // A blank changes only the background; the pen's foreground stays.
    if (known && pen.fg >= 0 && blank_[s.ch]) return Look{pen.fg, s.look.bg, pen.blink};
    return s.look;
}

void TermRenderer::put(int row, int col, const Shown& s, std::string& out) {
    if (!penFits(s, curLook_, lookKnown_)) {
        const Look to = penFor(s, curLook_, lookKnown_);
        sgr_.change(out, to, curLook_, lookKnown_);
        curLook_ = to;
        lookKnown_ = true;
    }
    out += glyphs_[s.ch];
    shown_[row * kCols + col] = s;
    curRow_ = row;
    curCol_ = col + 1;
    if (curCol_ == kCols && !seq_.safeEol) curRow_ = curCol_ = -1;
}

void TermRenderer::moveTo(int row, int col, const std::array<Shown, kRows * kCols>& want,
                          std::string& out) {
    if (curRow_ == row && curCol_ == col) return;
    std::string best = seq_.cup(row + originRow_, col + originCol_);
    if (curRow_ == row && curCol_ >= 0 && curCol_ < col) {
        const int n = col - curCol_;
        std::string cuf = n == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(n) + 'C';
        if (cuf.size() < best.size()) best = cuf;
        if (valid_) {
            // Writing the unchanged cells between may be shorter than moving.
            size_t cost = 0;
            Look look = curLook_;
            bool known = lookKnown_;
            for (int k = curCol_; k < col && cost < best.size(); ++k) {
                const Shown& s = want[row * kCols + k];
                if (!penFits(s, look, known)) {
                    std::string tmp;
                    const Look to = penFor(s, look, known);
                    sgr_.change(tmp, to, look, known);
                    cost += tmp.size();
                    look = to;
                    known = true;
                }
                cost += glyphs_[s.ch].size();
            }
            if (cost < best.size()) {
                for (int k = curCol_; k < col; ++k) put(row, k, want[row * kCols + k], out);
                return;
            }
        }
    }
    if (curRow_ >= 0 && curCol_ >= 0 && curCol_ < kCols && stepFree(curRow_, row)) {
        // Relative steps: line feeds go down without scrolling here (the
        // target row is below, so the cursor is never on the last row),
        // backspaces left.
        const int dr = row - curRow_, dc = col - curCol_;
        std::string rel;
        if (dr > 0)
            rel = dr <= 4 ? std::string(static_cast<size_t>(dr), '\n')
                          : "\x1b[" + std::to_string(dr) + 'B';
        if (dr < 0) rel = dr == -1 ? std::string("\x1b[A") : "\x1b[" + std::to_string(-dr) + 'A';
        if (dc > 0) rel += dc == 1 ? std::string("\x1b[C") : "\x1b[" + std::to_string(dc) + 'C';
        if (dc < 0)
            rel += dc >= -4 ? std::string(static_cast<size_t>(-dc), '\b')
                            : "\x1b[" + std::to_string(-dc) + 'D';
        if (rel.size() < best.size()) best = rel;
    }
    // Carriage return reaches the screen's first column only at the terminal's edge.
    const bool edge = originCol_ == 0;
    if (edge && col == 0 && curRow_ == row && curCol_ > 0 && best.size() > 1) best = "\r";
    if (edge && col == 0 && curRow_ == row - 1 && curCol_ >= 0 && best.size() > 2 &&
        stepFree(curRow_, row))
        best = "\r\n";
    out += best;
    curRow_ = row;
    curCol_ = col;
}

bool TermRenderer::scrollBlock(const std::array<Shown, kRows * kCols>& want, int top, int bottom,
                               std::string& out) {
    auto diff = [&](int r, int s) {
        int n = 0;
        for (int c = 0; c < kCols; ++c)
            if (!looksSame(want[r * kCols + c], shown_[s * kCols + c])) ++n;
        return n;
    };
    // Whole rows first by their characters and first colours: cheap, and
    // enough to name the shifts worth counting.
    auto rowKey = [&](int r, int s) {
        for (int c = 0; c < kCols; ++c)
            if (want[r * kCols + c].ch != shown_[s * kCols + c].ch) return false;
        return true;
    };
    // A move costs about twenty bytes; a cell about two.
    auto move = findScroll(top, bottom, kCols, diff, rowKey, 10);
    if (!move) return false;
    std::string bytes = scrollBytes(seq_, *move, ScrollPlace{originRow_, originCol_, termHeight_},
                                    keepRegion_ ? &region_ : nullptr);
    if (bytes.empty()) return false;
    Shown unknown{0, Look{-1, -1, false}};
    if (seq_.bce && sgr_.mode() != ColorMode::Mono) {
        // The rows that appear come blank in the pen's background: take the
        // background of their first blank, so most of them need no sending.
        const int from = move->shift > 0 ? move->bottom - move->shift + 1 : move->top;
        const int to = move->shift > 0 ? move->bottom : move->top - move->shift - 1;
        for (int i = from * kCols; i < (to + 1) * kCols; ++i)
            if (blank_[want[i].ch]) {
                if (!penFits(want[i], curLook_, lookKnown_)) {
                    sgr_.change(out, want[i].look, curLook_, lookKnown_);
                    curLook_ = want[i].look;
                    lookKnown_ = true;
                }
                break;
            }
        if (lookKnown_) unknown = Shown{' ', curLook_};
    }
    out += bytes;
    curRow_ = curCol_ = -1;
    std::array<Shown, kRows* kCols> was = shown_;
    for (int r = move->top; r <= move->bottom; ++r) {
        const int from = r + move->shift;
        const bool appears = from < move->top || from > move->bottom;
        for (int c = 0; c < kCols; ++c)
            shown_[r * kCols + c] = appears ? unknown : was[from * kCols + c];
    }
    return true;
}

void TermRenderer::render(const Frame& f, std::string& out) {
    const int pointer =
        (f.pointerRow >= 0 && f.pointerRow < kRows && f.pointerCol >= 0 && f.pointerCol < kCols)
            ? f.pointerRow * kCols + f.pointerCol
            : -1;
    // Only the rectangle the frame says changed is looked at; the rest
    // shows what it showed.
    int top = 0, bottom = kRows - 1, left = 0, right = kCols - 1;
    // A glyph shown with other bytes may be anywhere on the screen.
    if (valid_ && !glyphsChanged_) {
        top = std::clamp(f.changedTop, 0, kRows - 1);
        bottom = std::clamp(f.changedBottom, 0, kRows - 1);
        left = std::clamp(f.changedLeft, 0, kCols - 1);
        right = std::clamp(f.changedRight, 0, kCols - 1);
    }
    std::array<Shown, kRows* kCols> want = shown_;
    for (int r = top; r <= bottom; ++r)
        for (int col = left; col <= right; ++col) {
            const int i = r * kCols + col;
            const Cell& c = f.screen->cells[i];
            const uint8_t attr = i == pointer ? pointerAttr(c.attr) : c.attr;
            want[i] = Shown{c.ch, lookOf(attr, f.blink)};
        }
    if (!f.cursorVisible && cursorShown_ != 0) {
        out += seq_.hideCursor;
        cursorShown_ = 0;
    }
    if (regionUnsure_ || !valid_) resetRegion(out);
    if (!valid_) {
        out += seq_.sgr0;
        out += seq_.clear;
        // The clear leaves the cursor at the terminal's home.
        curRow_ = curCol_ = originRow_ == 0 && originCol_ == 0 ? 0 : -1;
        lookKnown_ = false;
    }
    if (valid_ && bottom - top >= 2 && termWidth_ == kCols && canScroll(seq_)) {
        // Moved rows move whole: look at every column of them.
        if (scrollBlock(want, top, bottom, out)) left = 0, right = kCols - 1;
    }
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            const int i = r * kCols + c;
            if (valid_ && looksSame(want[i], shown_[i])) continue;
            moveTo(r, c, want, out);
            if (const int done = eraseRun(r, c, right, want, out)) {
                c += done - 1;
                continue;
            }
            put(r, c, want[i], out);
        }
    valid_ = true;
    glyphsChanged_ = false;
    if (f.cursorVisible) {
        moveTo(std::clamp(f.cursorRow, 0, kRows - 1), std::clamp(f.cursorCol, 0, kCols - 1), want,
               out);
        if (cursorShown_ != 1) {
            out += seq_.showCursor;
            cursorShown_ = 1;
        }
    }
}

int TermRenderer::eraseRun(int row, int col, int right,
                           const std::array<Shown, kRows * kCols>& want, std::string& out) {
    // Erases fill with the pen's background only where the terminal says so;
    // a monochrome look's reverse video is no background to fill with.
    const Shown& first = want[row * kCols + col];
    if (!seq_.bce || sgr_.mode() == ColorMode::Mono || !blank_[first.ch] || first.stale) return 0;
    const Look pen = penFor(first, curLook_, lookKnown_);
    // The blanks in a row that are to be sent.
    int n = 1;
    while (col + n <= right) {
        const Shown& s = want[row * kCols + col + n];
        if (!blank_[s.ch] || !penFits(s, pen, true) || looksSame(s, shown_[row * kCols + col + n]))
            break;
        ++n;
    }
    const bool toEnd = col + n == kCols && originCol_ == 0 && termWidth_ == kCols;
    std::string erase;
    size_t cost = 0;
    if (toEnd && !seq_.el.empty()) {
        erase = seq_.el;
        cost = erase.size();
    } else if (seq_.ech) {
        erase = seq_.ech(n);
        // The cursor stays: the next cell to send is reached with a step.
        cost = erase.size() + (col + n < kCols ? 3 + (n > 1 ? std::to_string(n).size() : 0) : 0);
    }
    if (erase.empty() || cost >= static_cast<size_t>(n)) return 0;
    if (!penFits(first, curLook_, lookKnown_)) {
        sgr_.change(out, pen, curLook_, lookKnown_);
        curLook_ = pen;
        lookKnown_ = true;
    }
    out += erase;
    for (int k = 0; k < n; ++k) shown_[row * kCols + col + k] = want[row * kCols + col + k];
    curRow_ = row;
    curCol_ = col;  // erases leave the cursor where it was
    return n;
}

void TermRenderer::notice(std::string& out, int width, int height) {
    resetRegion(out);
    out += seq_.sgr0;
    out += seq_.clear;
    out += seq_.hideCursor;
    forgetState();
    cursorShown_ = 0;
    valid_ = false;
    // Code page 437 text: 0xA4 is "ñ", 0xA1 "í".
    const std::string text =
        "La ventana es demasiado peque\xA4"
        "a (" +
        std::to_string(width) + " x " + std::to_string(height) +
        "). DORVAN necesita 80 x 25: ampl\xA1"
        "ela para seguir.";
    auto lines = wrap(text, std::max(width, 1));
    for (int r = 0; r < static_cast<int>(lines.size()) && r < std::max(height, 1); ++r) {
        out += seq_.cup(r, 0);
        for (unsigned char ch : lines[r]) out += glyphs_[ch];
    }
}

}  // namespace dorvan
