#include "runtime/tables/data_dir.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "runtime/console/console.hpp"
#include "runtime/tables/file_io.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"

// The data folder relative to the program's folder, set by the build from
// the install layout.
#ifndef DORVAN_DATA_FROM_BIN
#define DORVAN_DATA_FROM_BIN "../share/dorvan"
#endif

namespace dorvan {

namespace fs = std::filesystem;

namespace {

std::string envOr(const char* name, const std::string& fallback = {}) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string join(const std::string& dir, std::string_view name) {
    if (dir.empty()) return std::string(name);
    return dir.back() == '/' ? dir + std::string(name) : dir + "/" + std::string(name);
}

std::string tableFile(const std::string& dir, std::string_view cTable, const char* ext) {
    return resolveTableFile(join(dir, cTable), ext);
}

bool sameFolder(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// Creates the folder and its parents, new ones for the user alone.
void makeFolders(const std::string& dir) {
    std::string at;
    size_t pos = 0;
    while (pos != std::string::npos) {
        pos = dir.find('/', pos + 1);
        at = dir.substr(0, pos);
        if (at.empty()) continue;
        if (::mkdir(at.c_str(), 0700) != 0 && errno != EEXIST)
            throwTableError(kSubCreate, "Create error", at);
    }
}

void copyFile(const std::string& from, const std::string& to) {
    FileHandle in = openTableFile(from, true, LockKind::None);
    const std::string name = baseName(from);
    uint64_t size = fileSize(in, name);
    ReplacementFile out(to);
    std::string buf(1 << 16, '\0');
    for (uint64_t off = 0; off < size;) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(buf.size(), size - off));
        readAt(in, name, off, buf.data(), n);
        out.write(std::string_view(buf.data(), n));
        off += n;
    }
    out.flush();
    out.commit();
}

}  // namespace

DataPlaces DataPlaces::fromProcess() {
    DataPlaces p;
    if (const char* d = std::getenv("DORVAN_DATA"); d && *d) p.envDir = d;
    std::error_code ec;
    p.cwd = fs::current_path(ec).string();
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        p.installedDir = (exe.parent_path() / DORVAN_DATA_FROM_BIN).lexically_normal().string();
    std::string home = envOr("HOME");
    std::string xdg = envOr("XDG_DATA_HOME");
    // XDG base directories: a relative XDG_DATA_HOME is ignored.
    if (xdg.empty() || xdg[0] != '/') xdg = home.empty() ? "" : join(home, ".local/share");
    if (!xdg.empty()) p.userDir = join(xdg, "dorvan");
    return p;
}

bool holdsCourseTables(const std::string& dir) {
    return !dir.empty() && fileExists(tableFile(dir, kCourseMarker, ".DBF"));
}

std::vector<std::string> searchedPlaces(const DataPlaces& p) {
    std::vector<std::string> places;
    if (p.envDir) places.push_back(*p.envDir);
    places.push_back(p.cwd);
    if (!p.installedDir.empty()) places.push_back(p.installedDir);
    return places;
}

std::optional<std::string> findDataDir(const DataPlaces& p) {
    for (const std::string& dir : searchedPlaces(p))
        if (holdsCourseTables(dir)) return dir;
    return std::nullopt;
}

std::string dataTablePath(std::string_view cTable) {
    std::optional<std::string> dir = findDataDir(DataPlaces::fromProcess());
    return dir ? join(*dir, cTable) : std::string(cTable);
}

bool keyTableWritable(const std::string& dir, std::string_view cTable,
                      const std::string& installedDir) {
    if (sameFolder(dir, installedDir)) return false;
    return ::access(dir.c_str(), W_OK) == 0 &&
           ::access(tableFile(dir, cTable, ".DBF").c_str(), W_OK) == 0 &&
           ::access(tableFile(dir, cTable, ".NTX").c_str(), W_OK) == 0;
}

void copyKeyTable(const std::string& dir, const std::string& userDir, std::string_view cTable) {
    makeFolders(userDir);
    const std::string dbf = tableFile(dir, cTable, ".DBF");
    const std::string ntx = tableFile(dir, cTable, ".NTX");
    const std::string ntxCopy = join(userDir, baseName(ntx));
    const bool hadIndex = fileExists(ntxCopy);
    copyFile(ntx, ntxCopy);
    try {
        copyFile(dbf, join(userDir, baseName(dbf)));
    } catch (const TableError&) {
        // No half copy: an index without its table goes again.
        if (!hadIndex) ::unlink(ntxCopy.c_str());
        throw;
    }
}

std::string keyTablePath(std::string_view cTable, bool* viewOnly) {
    const DataPlaces p = DataPlaces::fromProcess();
    if (viewOnly) *viewOnly = false;
    std::optional<std::string> dir = findDataDir(p);
    if (!dir) return std::string(cTable);
    if (keyTableWritable(*dir, cTable, p.installedDir)) return join(*dir, cTable);
    // Nowhere to keep a copy of one's own: the table can still be looked at.
    if (p.userDir.empty()) {
        if (viewOnly) *viewOnly = true;
        return join(*dir, cTable);
    }
    for (;;) {
        try {
            if (!fileExists(tableFile(p.userDir, cTable, ".DBF")))
                copyKeyTable(*dir, p.userDir, cTable);
            return join(p.userDir, cTable);
        } catch (const TableError& e) {
            ErrorInfo info = e.info;
            info.canRetry = info.canDefault = true;
            if (RAISEERROR(info) == ErrorChoice::Default) return {};
        }
    }
}

}  // namespace dorvan
