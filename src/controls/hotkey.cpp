#include "controls/hotkey.hpp"

#include "runtime/console/strings.hpp"
#include "runtime/keys/keys.hpp"

namespace dorvan {

namespace {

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
    for (size_t i = 0; i < kAltLetterCodes.size(); ++i) {
        if (kAltLetterCodes[i] == nKey) return std::string(1, static_cast<char>('A' + i));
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
