#include "runtime/tables/collation.hpp"

#include <array>

namespace dorvan {

namespace {

struct Weights {
    std::array<uint16_t, 256> w{};
    Weights() {
        for (int b = 0; b < 256; ++b) w[b] = static_cast<uint16_t>(b < 128 ? b * 4 : 512 + b);
        // Accented letters weigh as their plain letter.
        const std::pair<uint8_t, char> same[] = {
            {160, 'a'}, {133, 'a'}, {131, 'a'}, {132, 'a'}, {134, 'a'}, {130, 'e'}, {138, 'e'},
            {136, 'e'}, {137, 'e'}, {161, 'i'}, {141, 'i'}, {140, 'i'}, {139, 'i'}, {162, 'o'},
            {149, 'o'}, {147, 'o'}, {148, 'o'}, {163, 'u'}, {151, 'u'}, {150, 'u'}, {129, 'u'},
            {135, 'c'}, {181, 'A'}, {183, 'A'}, {182, 'A'}, {142, 'A'}, {143, 'A'}, {144, 'E'},
            {212, 'E'}, {210, 'E'}, {211, 'E'}, {214, 'I'}, {222, 'I'}, {215, 'I'}, {216, 'I'},
            {224, 'O'}, {227, 'O'}, {226, 'O'}, {153, 'O'}, {233, 'U'}, {235, 'U'}, {234, 'U'},
            {154, 'U'}, {128, 'C'}};
        for (auto [b, c] : same) w[b] = static_cast<uint16_t>(static_cast<uint8_t>(c) * 4);
        // ñ and Ñ between n/o and N/O.
        w[164] = static_cast<uint16_t>('n' * 4 + 2);
        w[165] = static_cast<uint16_t>('N' * 4 + 2);
    }
};

const Weights& weights() {
    static const Weights t;
    return t;
}

}  // namespace

uint16_t collationWeight(uint8_t b) {
    return weights().w[b];
}

std::string collationSortKey(std::string_view key) {
    std::string out;
    out.resize(key.size() * 2);
    const auto& w = weights().w;
    for (size_t i = 0; i < key.size(); ++i) {
        uint16_t v = w[static_cast<uint8_t>(key[i])];
        out[2 * i] = static_cast<char>(v >> 8);
        out[2 * i + 1] = static_cast<char>(v & 0xFF);
    }
    return out;
}

int compareCollated(std::string_view a, std::string_view b) {
    const auto& w = weights().w;
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        uint16_t x = w[static_cast<uint8_t>(a[i])], y = w[static_cast<uint8_t>(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

uint8_t upperSpanishByte(uint8_t b) {
    if (b >= 'a' && b <= 'z') return static_cast<uint8_t>(b - 32);
    switch (b) {
        case 129:
            return 154;  // ü
        case 130:
            return 144;  // é
        case 132:
            return 142;  // ä
        case 134:
            return 143;  // å
        case 148:
            return 153;  // ö
        case 164:
            return 165;  // ñ
        case 160:
            return 'A';
        case 161:
            return 'I';
        case 162:
            return 'O';
        case 163:
            return 'U';
        default:
            return b;
    }
}

std::string upperSpanish(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(upperSpanishByte(static_cast<uint8_t>(c)));
    return out;
}

}  // namespace dorvan
