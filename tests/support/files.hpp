#pragma once
// A file's bytes read or written whole, for tests that look inside files.
#include <fstream>
#include <iterator>
#include <string>

namespace dorvan::testing {

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace dorvan::testing
