#include "runtime/display/term_render.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

#include "runtime/display/pointer.hpp"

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

TermRenderer::TermRenderer(ColorMode mode, Charset cs, TermSequences seq)
    : sgr_(mode), glyphs_(glyphBytes(cs)), seq_(std::move(seq)) {
    if (!seq_.cup) seq_.cup = ansiCup;
}

void TermRenderer::setGlyph(uint8_t code, std::string bytes) {
    if (glyphs_[code] == bytes) return;
    glyphs_[code] = std::move(bytes);
    // What the terminal shows for the code is no longer what is wanted.
    for (Shown& s : shown_)
        if (s.ch == code) s.stale = true;
}

void TermRenderer::forgetState() {
    curRow_ = curCol_ = -1;
    lookKnown_ = false;
    cursorShown_ = -1;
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

void TermRenderer::put(int row, int col, const Shown& s, std::string& out) {
    if (!lookKnown_ || s.look != curLook_) {
        sgr_.change(out, s.look, curLook_, lookKnown_);
        curLook_ = s.look;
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
                if (!known || s.look != look) {
                    std::string tmp;
                    sgr_.change(tmp, s.look, look, known);
                    cost += tmp.size();
                    look = s.look;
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
    // Carriage return reaches the screen's first column only at the terminal's edge.
    const bool edge = originCol_ == 0;
    if (edge && col == 0 && curRow_ == row && curCol_ > 0 && best.size() > 1) best = "\r";
    if (edge && col == 0 && curRow_ == row - 1 && curCol_ >= 0 && best.size() > 2) best = "\r\n";
    out += best;
    curRow_ = row;
    curCol_ = col;
}

void TermRenderer::render(const Frame& f, std::string& out) {
    std::array<Shown, kRows * kCols> want;
    const int pointer =
        (f.pointerRow >= 0 && f.pointerRow < kRows && f.pointerCol >= 0 && f.pointerCol < kCols)
            ? f.pointerRow * kCols + f.pointerCol
            : -1;
    for (int i = 0; i < kRows * kCols; ++i) {
        const Cell& c = f.screen->cells[i];
        const uint8_t attr = i == pointer ? pointerAttr(c.attr) : c.attr;
        want[i] = Shown{c.ch, lookOf(attr, f.blink)};
    }
    if (!f.cursorVisible && cursorShown_ != 0) {
        out += seq_.hideCursor;
        cursorShown_ = 0;
    }
    if (!valid_) {
        out += seq_.sgr0;
        out += seq_.clear;
        // The clear leaves the cursor at the terminal's home.
        curRow_ = curCol_ = originRow_ == 0 && originCol_ == 0 ? 0 : -1;
        lookKnown_ = false;
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) {
            const int i = r * kCols + c;
            if (valid_ && want[i] == shown_[i]) continue;
            moveTo(r, c, want, out);
            put(r, c, want[i], out);
        }
    valid_ = true;
    if (f.cursorVisible) {
        moveTo(std::clamp(f.cursorRow, 0, kRows - 1), std::clamp(f.cursorCol, 0, kCols - 1), want,
               out);
        if (cursorShown_ != 1) {
            out += seq_.showCursor;
            cursorShown_ = 1;
        }
    }
}

void TermRenderer::notice(std::string& out, int width, int height) {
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
