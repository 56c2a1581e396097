#pragma once
// Writes that fail for want of room: a file system of its own that fills up
// (a tmpfs the test mounts, only as root), and a child process under a file
// size limit (anyone).
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace dorvan::testing {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 512) {
        char tmpl[] = "/tmp/dorvan-disk-XXXXXX";
        if (!mkdtemp(tmpl)) {
            why = std::strerror(errno);
            return;
        }
        path = tmpl;
        if (geteuid() != 0) {
            why = "mounting a small file system needs root";
            return;
        }
        const std::string opts = "size=" + std::to_string(kilobytes) + "k,mode=0755";
        if (mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opts.c_str()) != 0) {
            why = std::string("mount: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk() {
        if (mounted_) umount2(path.c_str(), MNT_DETACH);
        if (!path.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return mounted_; }
    // Takes every free block (a file of its own); free() gives them back.
    void fill() {
        int fd = open(filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return;
        std::vector<char> zeros(1 << 16, 0);
        for (size_t n = zeros.size(); n >= 1; n /= 2)
            while (write(fd, zeros.data(), n) == static_cast<ssize_t>(n)) {
            }
        close(fd);
    }
    void free() { unlink(filler().c_str()); }
    // Mounts it again read-only: not even root may write there then.
    bool readOnly() {
        return mounted_ &&
               mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    std::string filler() const { return path + "/.filler"; }

    std::string path;
    std::string why;  // why there is no small disk

private:
    bool mounted_ = false;
};

// Runs fn in a child process whose files may not grow past bytes, with
// SIGXFSZ ignored as the program ignores it; fn's return value is the
// child's exit code, -1 when it did not exit.
template <class F>
int underSizeLimit(rlim_t bytes, F&& fn) {
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit lim{bytes, bytes};
        setrlimit(RLIMIT_FSIZE, &lim);
        int code = 99;
        try {
            code = fn();
        } catch (...) {
            code = 98;
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Names in a folder but the ones given.
inline std::vector<std::string> otherFiles(const std::string& dir,
                                           const std::vector<std::string>& known) {
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        std::string n = e.path().filename().string();
        bool k = false;
        for (const auto& s : known) k = k || s == n;
        if (!k) v.push_back(n);
    }
    return v;
}

}  // namespace dorvan::testing
