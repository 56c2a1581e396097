#pragma once
// Names of parameterised cases, so a run's lines say which case ran
// (gtest would number them, and the test list would print the value).
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace dorvan::testing {

// "<index>_<the letters and digits of text>", the rest as single '_', at
// most about 40 characters: unique by the index, readable by the text.
inline std::string caseName(size_t index, std::string_view text) {
    std::string out = std::to_string(index);
    bool gap = true;
    for (unsigned char c : text) {
        if (out.size() >= 40) break;
        if (c < 0x80 && std::isalnum(c)) {
            if (gap) out += '_';
            out += static_cast<char>(c);
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

}  // namespace dorvan::testing
