#include "runtime/codepage/ascii_fallback.hpp"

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

}  // namespace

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

}  // namespace dorvan
