#include "runtime/console/atomic_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "runtime/base/errno_text.hpp"
#include "runtime/base/not_a_file.hpp"

namespace dorvan {

namespace {

std::string folderOf(const std::string& path) {
    auto p = path.find_last_of('/');
    return p == std::string::npos ? "." : (p == 0 ? "/" : path.substr(0, p));
}

// Twelve characters from 62, from the kernel's random source.
std::string unguessable() {
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char r[12];
    size_t got = 0;
    while (got < sizeof r) {
        ssize_t n = ::getrandom(r + got, sizeof r - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    std::string s;
    for (size_t i = 0; i < sizeof r; ++i) s += kAlphabet[r[i] % 62];
    return s;
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t n = data.size();
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// New files are named ".BASE.PID.RANDOM": those of a process that is gone
// were left by a program killed before its rename.
void removeLeftovers(const std::string& folder, const std::string& base) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    const std::string prefix = "." + base + ".";
    while (dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(n.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || !end || *end != '.' || std::string(end + 1).size() != 12) continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(d), n.c_str(), 0);
    }
    ::closedir(d);
}

bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

bool writeFileAtomic(const std::string& path, std::string_view data, std::string* why) {
    const std::string folder = folderOf(path);
    auto slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty() || base == "." || base == "..") return fail(why, errnoText(EISDIR));
    if (const char* reason = notAFileReason(path)) {
        errno = EEXIST;
        return fail(why, reason);
    }
    std::string temp;
    int fd = -1;
    const std::string tag = "." + std::to_string(::getpid()) + ".";
    // A name already there (planted or another writer's) is never opened.
    for (int tries = 0; tries < 100 && fd < 0; ++tries) {
        temp = folder + "/." + base + tag + unguessable();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return fail(why, errnoText(errno));
    }
    if (fd < 0) return fail(why, errnoText(errno));
    bool ok = writeAll(fd, data);
    struct stat st;
    if (ok && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = err;
        return fail(why, errnoText(err));
    }
    // The rename itself must survive a crash too.
    int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    removeLeftovers(folder, base);
    return true;
}

}  // namespace dorvan
