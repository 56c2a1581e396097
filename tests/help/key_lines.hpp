#pragma once
// The key table as the listings print it, one entry a line, and the check
// that a listing says the same, line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "help/key_table.hpp"

namespace dorvan {

// "place: ...", then "keys: ..." and "action: ..." for each key; `keys` turns
// a key's text into the listing's spelling of it.
inline std::vector<std::string> keyTableLines(std::string (*keys)(std::string) = nullptr) {
    std::vector<std::string> lines;
    for (const auto& p : keyTable()) {
        lines.push_back("place: " + std::string(p.name));
        for (const auto& k : p.keys) {
            std::string written(k.keys);
            lines.push_back("keys: " + (keys ? keys(written) : written));
            lines.push_back("action: " + std::string(k.action));
        }
    }
    return lines;
}

inline void expectSameLines(const std::vector<std::string>& got,
                            const std::vector<std::string>& want, const char* listing) {
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i)
        ASSERT_EQ(i < got.size() ? got[i] : "(nothing)", i < want.size() ? want[i] : "(nothing)")
            << "line " << i << " of " << listing;
}

}  // namespace dorvan
