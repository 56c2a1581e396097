// Colour strings: "W+/B", "N/W,W+/N", "W+*/W", "N/W*", with empty
// pairs keeping what was there.
#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

namespace {

const char* const kNames[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};

// One side of a pair: a colour name or number; -1 when not understood.
int colourValue(std::string_view side) {
    std::string s;
    for (char ch : side)
        if (ch != '+' && ch != '*' && ch != ' ') s += static_cast<char>(std::toupper(ch));
    if (s.empty() || s == "N" || s == "X") return 0;
    if (std::isdigit(static_cast<unsigned char>(s[0]))) return std::stoi(s) & 0x0F;
    if (s == "U") return 1;  // underline shows blue on colour screens
    int v = 0;
    for (char ch : s) {
        if (ch == 'B')
            v |= 1;
        else if (ch == 'G')
            v |= 2;
        else if (ch == 'R')
            v |= 4;
        else if (ch == 'W')
            v |= 7;
        else if (ch == 'N')
            v |= 0;
        else
            return -1;
    }
    return v;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Attribute of one pair text, or -1 when the pair is empty.
int pairAttr(std::string_view pair) {
    pair = trim(pair);
    if (pair.empty()) return -1;
    bool bright = pair.find('+') != std::string_view::npos;
    bool blink = pair.find('*') != std::string_view::npos;
    std::string up;
    for (char ch : pair) up += static_cast<char>(std::toupper(ch));
    if (trim(up) == "I") return 0x70;
    auto slash = pair.find('/');
    int fg = colourValue(pair.substr(0, slash));
    int bg = slash == std::string_view::npos ? 0 : colourValue(pair.substr(slash + 1));
    if (fg < 0) fg = 0;
    if (bg < 0) bg = 0;
    int attr = ((bg & 7) << 4) | (fg & 0x0F);
    if (bright) attr |= 0x08;
    if (blink || (bg & 8)) attr |= 0x80;
    return attr;
}

std::string pairText(int attr) {
    std::string s = kNames[attr & 7];
    if (attr & 0x08) s += '+';
    if (attr & 0x80) s += '*';
    s += '/';
    s += kNames[(attr >> 4) & 7];
    return s;
}

}  // namespace

int COLORATTR(std::string_view cSpec, int nPair, int fallback) {
    int index = 0;
    size_t start = 0;
    while (true) {
        size_t comma = cSpec.find(',', start);
        std::string_view pair = cSpec.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (index == nPair) {
            int a = pairAttr(pair);
            return a < 0 ? fallback : a;
        }
        if (comma == std::string_view::npos) return fallback;
        start = comma + 1;
        ++index;
    }
}

std::string SETCOLOR(std::optional<std::string_view> cSpec) {
    Console& con = Console::get();
    std::string previous = con.colorSpec;
    if (cSpec) {
        if (trim(*cSpec).empty()) {
            std::copy(std::begin(kDefaultAttrs), std::end(kDefaultAttrs), con.attrs);
        } else {
            for (int i = 0; i < 5; ++i) con.attrs[i] = COLORATTR(*cSpec, i, con.attrs[i]);
        }
        std::string joined;
        for (int i = 0; i < 5; ++i) {
            if (i) joined += ',';
            joined += pairText(con.attrs[i]);
        }
        con.colorSpec = joined;
    }
    return previous;
}

bool SETBLINK(std::optional<bool> lOn) {
    Console& con = Console::get();
    bool previous = con.blink;
    if (lOn && *lOn != con.blink) {
        con.blink = *lOn;
        con.touched();
    }
    return previous;
}

int CURRENTATTR(int nPair) {
    Console& con = Console::get();
    if (nPair < 0 || nPair > 4) return con.attrs[0];
    return con.attrs[nPair];
}

}  // namespace dorvan
