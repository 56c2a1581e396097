#include "runtime/codepage/fold.hpp"

#include "runtime/codepage/codepage.hpp"

namespace dorvan {

namespace {

// The base letter of the Latin-1 letters U+00C0 to U+00FF; '\0' where the
// letter has no base of its own and keeps itself (in small form).
constexpr char kBase[] =
    "aaaaaa\0ceeeeiiii"
    "\0\0ooooo\0\0uuuuy\0\0"
    "aaaaaa\0ceeeeiiii"
    "\0\0ooooo\0\0uuuuy\0y";
static_assert(sizeof kBase == 65);

struct Tables {
    std::array<uint8_t, 256> fold{};
    std::array<bool, 256> upper{};
    std::array<bool, 256> letter{};
};

// The byte that holds a character in code page 850, or -1.
int byteOf(char32_t u) {
    for (int b = 0; b < 256; ++b)
        if (kCp850[b] == u && !(b < 32 || b == 127)) return b;
    return -1;
}

Tables build() {
    Tables t;
    for (int b = 0; b < 256; ++b) {
        t.fold[b] = static_cast<uint8_t>(b);
        char32_t u = kCp850[b];
        if (b < 32 || b == 127 || b == 141) continue;
        if (u >= 'A' && u <= 'Z') {
            t.fold[b] = static_cast<uint8_t>(u + 32);
            t.upper[b] = t.letter[b] = true;
        } else if (u >= 'a' && u <= 'z') {
            t.letter[b] = true;
        } else if (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7) {
            t.letter[b] = true;
            t.upper[b] = u <= 0xDE;
            char base = kBase[u - 0xC0];
            if (base) {
                t.fold[b] = static_cast<uint8_t>(base);
            } else {
                // No base letter (ñ, æ, ø, ð, þ, ß): the small form of itself.
                int small = t.upper[b] ? byteOf(u + 0x20) : b;
                t.fold[b] = static_cast<uint8_t>(small >= 0 ? small : b);
            }
        } else if (u == 0x131) {  // dotless i
            t.letter[b] = true;
            t.fold[b] = 'i';
        }
    }
    return t;
}

const Tables& tables() {
    static const Tables t = build();
    return t;
}

}  // namespace

const std::array<uint8_t, 256>& cp850FoldTable() {
    return tables().fold;
}

std::string cp850Fold(std::string_view cText) {
    const auto& f = tables().fold;
    std::string out(cText);
    for (auto& c : out) c = static_cast<char>(f[static_cast<uint8_t>(c)]);
    return out;
}

bool cp850IsUpper(uint8_t b) {
    return tables().upper[b];
}
bool cp850IsLetter(uint8_t b) {
    return tables().letter[b];
}

}  // namespace dorvan
