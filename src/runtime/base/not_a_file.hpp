#pragma once
// Whether a name may be replaced by a new file: writing a file in the place
// of a folder, a device, a pipe or a socket (by a rename) would take that
// away from everyone else who uses it.
#include <sys/stat.h>

#include <string>

namespace dorvan {

// Why path is no file to replace (Spanish, UTF-8): it is a folder, a device,
// a pipe or a socket. Null when it is a file, a symbolic link (which is
// replaced, never followed) or nothing yet.
inline const char* notAFileReason(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        return nullptr;
    if (S_ISDIR(st.st_mode)) return "es una carpeta, no un archivo";
    if (S_ISFIFO(st.st_mode)) return "es una tubería, no un archivo";
    if (S_ISSOCK(st.st_mode)) return "es un socket, no un archivo";
    return "es un dispositivo, no un archivo";
}

}  // namespace dorvan
