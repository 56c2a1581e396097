#pragma once
// A file's bytes read or written whole, for tests that look inside files.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dorvan::testing {

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A course subject's sources: data/help/NAME.txt, or the .txt files of the
// folder data/help/NAME in their order.
inline std::string subjectSources(const std::string& sourceDir, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path help = fs::path(sourceDir) / "data" / "help";
    if (fs::exists(help / (name + ".txt"))) return readBytes((help / (name + ".txt")).string());
    std::vector<fs::path> parts;
    if (fs::is_directory(help / name))
        for (const auto& e : fs::directory_iterator(help / name))
            if (e.path().extension() == ".txt") parts.push_back(e.path());
    std::sort(parts.begin(), parts.end());
    std::string all;
    for (const auto& p : parts) all += readBytes(p.string());
    return all;
}

}  // namespace dorvan::testing
