#pragma once
// Finding a text in a run of bytes at memory speed: a vector filter on two
// of the text's bytes, then a full compare where both agree.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dorvan {

class TextFinder {
public:
    static constexpr size_t npos = std::string_view::npos;
    // fold: nullptr for an exact match; otherwise bytes are equal when their
    // entries in the table are.
    TextFinder(std::string_view cNeedle, const std::array<uint8_t, 256>* fold = nullptr);
    bool empty() const { return needle_.empty(); }
    size_t size() const { return needle_.size(); }
    // The first occurrence in [p, p + n), or npos.
    size_t find(const char* p, size_t n) const;
    size_t find(std::string_view hay, size_t from = 0) const;

    // The whole text stands at p (m bytes readable).
    bool matchesAt(const unsigned char* p) const;
    // A byte b passes when (b | orBits) == value.
    struct Test {
        uint8_t orBits;
        uint8_t value;
    };

private:
    std::string needle_;  // folded when a table is given
    const std::array<uint8_t, 256>* fold_;
    // The two bytes the filter looks at, and the tests that pass every
    // byte equal to each.
    size_t pos1_ = 0, pos2_ = 0;
    std::vector<Test> set1_, set2_;
};

}  // namespace dorvan
