#include "runtime/display/term_glyphs.hpp"

#include <bit>
#include <climits>
#include <cstdlib>
#include <vector>

#include "runtime/codepage/codepage.hpp"

namespace dorvan {

namespace {

// Codes 0-31 and 127-255; box drawing 179-218 is worked out from Unicode.
constexpr char kLow[33] = " @@++++*#o#++++*><|!PS_|^v><L-^v";
constexpr char kHigh[] =
    "CueaaaaceeeiiiAA"  // 128
    "EaAooouuyOUcLYPf"  // 144
    "aiounNao?--24!<>"  // 160
    ".:#"               // 176-178
    ;
constexpr char kGreek[] = "aBGpSsmtFTOd8fen=+><()/~o..vn2# ";  // 224-255

char boxFallback(char32_t u) {
    switch (u) {
        case 0x2500:
        case 0x2501:
            return '-';
        case 0x2550:
            return '=';
        case 0x2502:
        case 0x2503:
        case 0x2551:
            return '|';
        default:
            return '+';
    }
}

// A character's shape on an 8 x 8 grid, one byte a row, bit 7 leftmost.
using Shape8 = std::array<uint8_t, 8>;

Shape8 rows(uint8_t first, uint8_t middle, uint8_t last) {
    Shape8 s;
    s.fill(middle);
    s[0] |= first;
    s[7] |= last;
    return s;
}

// Diagonal blocks: the part of the cell on the side of the line from
// (x1, y1) to (x2, y2) where the corner (cx, cy) is; x in halves, y in thirds.
struct Diagonal {
    char32_t cp;
    int x1, y1, x2, y2, cx, cy;
};
constexpr Diagonal kDiagonals[] = {
    {0x1FB3C, 0, 2, 1, 3, 0, 3}, {0x1FB3D, 0, 2, 2, 3, 0, 3}, {0x1FB3E, 0, 1, 1, 3, 0, 3},
    {0x1FB3F, 0, 1, 2, 3, 0, 3}, {0x1FB40, 0, 0, 1, 3, 0, 3}, {0x1FB41, 0, 1, 1, 0, 2, 3},
    {0x1FB42, 0, 1, 2, 0, 2, 3}, {0x1FB43, 0, 2, 1, 0, 2, 3}, {0x1FB44, 0, 2, 2, 0, 2, 3},
    {0x1FB45, 0, 3, 1, 0, 2, 3}, {0x1FB46, 0, 2, 2, 1, 2, 3}, {0x1FB47, 1, 3, 2, 2, 2, 3},
    {0x1FB48, 0, 3, 2, 2, 2, 3}, {0x1FB49, 1, 3, 2, 1, 2, 3}, {0x1FB4A, 0, 3, 2, 1, 2, 3},
    {0x1FB4B, 1, 3, 2, 0, 2, 3}, {0x1FB4C, 1, 0, 2, 1, 0, 3}, {0x1FB4D, 0, 0, 2, 1, 0, 3},
    {0x1FB4E, 1, 0, 2, 2, 0, 3}, {0x1FB4F, 0, 0, 2, 2, 0, 3}, {0x1FB50, 1, 0, 2, 3, 0, 3},
    {0x1FB51, 0, 1, 2, 2, 0, 3}, {0x1FB52, 0, 2, 1, 3, 2, 0}, {0x1FB53, 0, 2, 2, 3, 2, 0},
    {0x1FB54, 0, 1, 1, 3, 2, 0}, {0x1FB55, 0, 1, 2, 3, 2, 0}, {0x1FB56, 0, 0, 1, 3, 2, 0},
    {0x1FB57, 0, 1, 1, 0, 0, 0}, {0x1FB58, 0, 1, 2, 0, 0, 0}, {0x1FB59, 0, 2, 1, 0, 0, 0},
    {0x1FB5A, 0, 2, 2, 0, 0, 0}, {0x1FB5B, 0, 3, 1, 0, 0, 0}, {0x1FB5C, 0, 2, 2, 1, 0, 0},
    {0x1FB5D, 1, 3, 2, 2, 0, 0}, {0x1FB5E, 0, 3, 2, 2, 0, 0}, {0x1FB5F, 1, 3, 2, 1, 0, 0},
    {0x1FB60, 0, 3, 2, 1, 0, 0}, {0x1FB61, 1, 3, 2, 0, 0, 0}, {0x1FB62, 1, 0, 2, 1, 2, 0},
    {0x1FB63, 0, 0, 2, 1, 2, 0}, {0x1FB64, 1, 0, 2, 2, 2, 0}, {0x1FB65, 0, 0, 2, 2, 2, 0},
    {0x1FB66, 1, 0, 2, 3, 2, 0}, {0x1FB67, 0, 1, 2, 2, 2, 0}, {0x25E2, 0, 3, 2, 0, 2, 3},
    {0x25E3, 0, 0, 2, 3, 0, 3},  {0x25E4, 0, 3, 2, 0, 0, 0},  {0x25E5, 0, 0, 2, 3, 2, 0},
};

Shape8 diagonal(const Diagonal& d) {
    // Positions as fractions of the cell's width and height.
    auto side = [&](double x, double y) {
        return (d.x2 - d.x1) * 0.5 * (y - d.y1 / 3.0) - (d.y2 - d.y1) / 3.0 * (x - d.x1 * 0.5);
    };
    const double corner = side(d.cx * 0.5, d.cy / 3.0);
    Shape8 s{};
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            if (side((c + 0.5) / 8, (r + 0.5) / 8) * corner > 0) s[r] |= 0x80 >> c;
    return s;
}

struct Candidate {
    char32_t cp;
    Shape8 shape;
};

// The one-eighth lines and their corners first: on a tie they win.
std::vector<Candidate> candidates() {
    std::vector<Candidate> out = {
        {0x2594, rows(0xFF, 0, 0)},     {0x2581, rows(0, 0, 0xFF)},
        {0x258F, rows(0, 0x80, 0)},     {0x2595, rows(0, 0x01, 0)},
        {0x1FB7C, rows(0, 0x80, 0xFF)}, {0x1FB7D, rows(0xFF, 0x80, 0)},
        {0x1FB7E, rows(0xFF, 0x01, 0)}, {0x1FB7F, rows(0, 0x01, 0xFF)},
        {0x0020, rows(0, 0, 0)},        {0x2588, rows(0xFF, 0xFF, 0xFF)},
        {0x258C, rows(0, 0xF0, 0)},     {0x2590, rows(0, 0x0F, 0)},
    };
    Shape8 upper{}, lower{};
    for (int r = 0; r < 4; ++r) upper[r] = lower[r + 4] = 0xFF;
    out.push_back({0x2580, upper});
    out.push_back({0x2584, lower});
    for (const Diagonal& d : kDiagonals) out.push_back({d.cp, diagonal(d)});
    return out;
}

}  // namespace

char32_t nearestBlockCharacter(const uint8_t bitmap[16]) {
    static const std::vector<Candidate> kCandidates = candidates();
    Shape8 g;
    for (int r = 0; r < 8; ++r) g[r] = bitmap[2 * r] | bitmap[2 * r + 1];
    char32_t best = ' ';
    int bestDistance = INT_MAX;
    for (const Candidate& c : kCandidates) {
        int d = 0;
        for (int r = 0; r < 8; ++r) d += std::popcount(static_cast<unsigned>(g[r] ^ c.shape[r]));
        if (d < bestDistance) {
            bestDistance = d;
            best = c.cp;
        }
    }
    return best;
}

char asciiFallback(uint8_t code) {
    if (code < 32) return kLow[code];
    if (code == 127) return '^';
    if (code < 127) return static_cast<char>(code);
    if (code <= 178) return kHigh[code - 128];
    if (code >= 224) return kGreek[code - 224];
    switch (code) {
        case 219:
            return '#';
        case 220:
            return '_';
        case 221:
        case 222:
            return '|';
        case 223:
            return '~';
        default:
            return boxFallback(kCp437[code]);
    }
}

std::array<std::string, 256> glyphBytes(Charset cs) {
    std::array<std::string, 256> out;
    for (int i = 0; i < 256; ++i) {
        const char32_t u = kCp437[i];
        std::string& s = out[i];
        if (cs == Charset::Utf8) {
            appendUtf8(s, u);
        } else if (u < 0x80 && i >= 32 && i != 127) {
            s = static_cast<char>(u);
        } else if (cs == Charset::Locale) {
            char buf[MB_LEN_MAX];
            wctomb(nullptr, 0);
            int n = wctomb(buf, static_cast<wchar_t>(u));
            if (n > 0) {
                s.assign(buf, static_cast<size_t>(n));
            } else {
                s = asciiFallback(static_cast<uint8_t>(i));
            }
        } else {
            s = asciiFallback(static_cast<uint8_t>(i));
        }
    }
    return out;
}

}  // namespace dorvan
