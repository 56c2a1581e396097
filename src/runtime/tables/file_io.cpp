#include "runtime/tables/file_io.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "runtime/base/not_a_file.hpp"
#include "runtime/tables/table_error.hpp"

namespace dorvan {

FileHandle& FileHandle::operator=(FileHandle&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

void FileHandle::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::string baseName(const std::string& path) {
    auto p = path.find_last_of('/');
    return p == std::string::npos ? path : path.substr(p + 1);
}

bool fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileHandle openTableFile(const std::string& path, bool readOnly, LockKind lock) {
    // Without blocking: a FIFO or a device in a table's place must not hang
    // the open before it is found to be no table file.
    int fd = ::open(path.c_str(), (readOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throwOpenError(baseName(path), dosErrorFromErrno(errno), errno);
    FileHandle f(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) throwOpenError(baseName(path), dosErrorFromErrno(errno), errno);
    if (!S_ISREG(st.st_mode)) throwNotATableFile(baseName(path));
    int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0)
        throwOpenError(baseName(path), dosErrorFromErrno(errno), errno);
    if (lock != LockKind::None) {
        int op = (lock == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        if (::flock(fd, op) != 0) throwOpenError(baseName(path), dosErrorFromErrno(errno), errno);
    }
    return f;
}

uint64_t fileSize(const FileHandle& f, const std::string& name) {
    struct stat st;
    if (::fstat(f.fd(), &st) != 0) throwReadError(name, dosErrorFromErrno(errno), errno);
    return static_cast<uint64_t>(st.st_size);
}

void readAt(const FileHandle& f, const std::string& name, uint64_t off, void* buf, size_t n) {
    auto* p = static_cast<char*>(buf);
    while (n > 0) {
        ssize_t r = ::pread(f.fd(), p, n, static_cast<off_t>(off));
        if (r < 0) {
            if (errno == EINTR) continue;
            throwReadError(name, dosErrorFromErrno(errno), errno);
        }
        if (r == 0) throwReadError(name);  // the file ended early
        p += r;
        n -= static_cast<size_t>(r);
        off += static_cast<uint64_t>(r);
    }
}

void writeAt(const FileHandle& f, const std::string& name, uint64_t off, const void* buf,
             size_t n) {
    auto* p = static_cast<const char*>(buf);
    while (n > 0) {
        ssize_t r = ::pwrite(f.fd(), p, n, static_cast<off_t>(off));
        if (r < 0) {
            if (errno == EINTR) continue;
            throwWriteError(name, dosErrorFromErrno(errno), errno);
        }
        p += r;
        n -= static_cast<size_t>(r);
        off += static_cast<uint64_t>(r);
    }
}

void syncFile(const FileHandle& f, const std::string& name) {
    if (::fsync(f.fd()) != 0) throwWriteError(name, dosErrorFromErrno(errno), errno);
}

void ReadCache::fill(const FileHandle& f, const std::string& name, uint64_t off, size_t atLeast) {
    buf_.resize(std::max(window_, atLeast));
    size_t got = 0;
    while (got < buf_.size()) {
        ssize_t r =
            ::pread(f.fd(), buf_.data() + got, buf_.size() - got, static_cast<off_t>(off + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            buf_.clear();
            throwReadError(name, dosErrorFromErrno(errno), errno);
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    buf_.resize(got);
    start_ = off;
}

std::string_view ReadCache::get(const FileHandle& f, const std::string& name, uint64_t off,
                                size_t n) {
    if (buf_.empty() || off < start_ || off + n > start_ + buf_.size()) {
        fill(f, name, off, n);
        if (buf_.size() < n) {
            buf_.clear();
            throwReadError(name);
        }
    }
    return std::string_view(buf_).substr(static_cast<size_t>(off - start_), n);
}

std::string_view ReadCache::from(const FileHandle& f, const std::string& name, uint64_t off) {
    if (buf_.empty() || off < start_ || off >= start_ + buf_.size()) fill(f, name, off, 1);
    if (off >= start_ + buf_.size()) return {};
    return std::string_view(buf_).substr(static_cast<size_t>(off - start_));
}

void removeStaleReplacements(const std::string& target) {
    auto slash = target.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : target.substr(0, slash);
    std::string prefix = baseName(target) + ".~";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        std::string n = e.path().filename().string();
        if (n.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = std::atol(n.c_str() + prefix.size());
        // Only files of processes that are gone: a live one may be mid-write.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove(e.path(), ec);
    }
}

void syncFolderOf(const std::string& path) {
    auto p = path.find_last_of('/');
    std::string dir = p == std::string::npos ? "." : (p == 0 ? "/" : path.substr(0, p));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

ReplacementFile::ReplacementFile(std::string target, LockKind lock) : target_(std::move(target)) {
    static std::atomic<unsigned> counter{0};
    // Only a file is replaced: a rename over a device, a pipe or a socket
    // would take it away from everyone else. A link is replaced, not followed.
    if (const char* why = notAFileReason(target_))
        throwTableError(kSubCreate, "Create error", target_, why);
    temp_ = target_ + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throwCreateError(target_, errno);
    f_ = FileHandle(fd);
    if (lock != LockKind::None)
        ::flock(fd, (lock == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB);
}

ReplacementFile::~ReplacementFile() {
    if (!committed_) {
        f_.close();
        ::unlink(temp_.c_str());
    }
}

void ReplacementFile::write(std::string_view bytes) {
    dorvan::writeAt(f_, baseName(target_), pos_, bytes.data(), bytes.size());
    pos_ += bytes.size();
}

void ReplacementFile::writeAt(uint64_t off, std::string_view bytes) {
    dorvan::writeAt(f_, baseName(target_), off, bytes.data(), bytes.size());
    if (off + bytes.size() > pos_) pos_ = off + bytes.size();
}

void ReplacementFile::flush() {
    syncFile(f_, baseName(target_));
}

void ReplacementFile::commit() {
    if (::rename(temp_.c_str(), target_.c_str()) != 0)
        throwWriteError(baseName(target_), dosErrorFromErrno(errno), errno);
    committed_ = true;
    syncFolderOf(target_);
    removeStaleReplacements(target_);
}

FileHandle ReplacementFile::release() {
    return std::move(f_);
}

}  // namespace dorvan
