#include "controls/hotkey.hpp"

#include <array>

#include "runtime/console/strings.hpp"

namespace dorvan {

namespace {

// Alt+A .. Alt+Z: the keyboard's scan codes plus 256.
constexpr std::array<int, 26> kAltCodes = {286, 304, 302, 288, 274, 289, 290, 291, 279,
                                           292, 293, 294, 306, 305, 280, 281, 272, 275,
                                           287, 276, 278, 303, 273, 301, 277, 300};

int firstEqual(const std::vector<std::string>& aHot, const std::string& c) {
    for (size_t i = 0; i < aHot.size(); ++i) {
        if (aHot[i] == c) return static_cast<int>(i) + 1;
    }
    return 0;
}

}  // namespace

int POSKEY(std::string_view cLabel) {
    return AT("^", cLabel);
}

std::string HOTKEY(std::string_view cLabel) {
    const int nPos = POSKEY(cLabel);
    if (nPos > 0) return SUBSTR(cLabel, nPos + 1, 1);
    return ALLTRIM(SUBSTR(cLabel, 1, 1));
}

std::optional<std::string> ALT2CHR(int nKey) {
    for (size_t i = 0; i < kAltCodes.size(); ++i) {
        if (kAltCodes[i] == nKey) return std::string(1, static_cast<char>('A' + i));
    }
    return std::nullopt;
}

int HOTKEYMATCH(const std::vector<std::string>& aHot, int nKey) {
    if (std::optional<std::string> cLetter = ALT2CHR(nKey)) {
        if (int n = firstEqual(aHot, *cLetter)) return n;
    }
    const std::string c = UPPER(std::string(1, static_cast<char>(nKey & 0xFF)));
    return firstEqual(aHot, c);
}

}  // namespace dorvan
