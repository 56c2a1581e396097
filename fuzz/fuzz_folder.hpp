#pragma once
// The fuzz targets' working folder, removed at exit.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace dorvan::fuzzcase {

// A plain buffer: the clean-up at exit must not outlive a std::string.
inline char gFolder[64];

inline void removeFolder() {
    std::filesystem::remove_all(gFolder);
}

inline std::string folder() {
    if (!gFolder[0]) {
        std::strcpy(gFolder, "/tmp/dorvan-fuzz-XXXXXX");
        if (!mkdtemp(gFolder)) std::abort();
        std::atexit(removeFolder);
    }
    return gFolder;
}

}  // namespace dorvan::fuzzcase
