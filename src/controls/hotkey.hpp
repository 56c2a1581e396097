#pragma once
// Labels with a hot-key marker ("^" before the hot character), Alt-letter
// codes, and the rule by which a key chooses a labelled item.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvan {

// Position (from 1) of the first "^"; 0 when there is none.
int POSKEY(std::string_view cLabel);
// The character after the marker; without a marker, the first character
// with blanks trimmed.
std::string HOTKEY(std::string_view cLabel);
// "A" to "Z" for the Alt combination with code nKey; nullopt otherwise.
std::optional<std::string> ALT2CHR(int nKey);
// The item (from 1) that nKey chooses among hot characters aHot, or 0.
// Alt+letter first, then the key's low eight bits as an upper-case character.
int HOTKEYMATCH(const std::vector<std::string>& aHot, int nKey);

}  // namespace dorvan
