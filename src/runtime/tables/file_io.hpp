#pragma once
// Plain POSIX file access for the table files: bounds-checked reads,
// operating-system locks, and whole-file replacement by rename.
#include <cstdint>
#include <string>
#include <string_view>

namespace dorvan {

class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { close(); }
    FileHandle(FileHandle&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FileHandle& operator=(FileHandle&& o) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int fd() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    void close();

private:
    int fd_ = -1;
};

enum class LockKind { None, Shared, Exclusive };

// Opens path; the lock is taken without waiting. Throws TableError: "Open
// error" with DOS error 2 (missing), 5 (denied) or 32 (locked, retryable).
FileHandle openTableFile(const std::string& path, bool readOnly, LockKind lock);
uint64_t fileSize(const FileHandle& f, const std::string& name);
// Reads exactly n bytes at off or throws "Read error".
void readAt(const FileHandle& f, const std::string& name, uint64_t off, void* buf, size_t n);
void writeAt(const FileHandle& f, const std::string& name, uint64_t off, const void* buf, size_t n);
void syncFile(const FileHandle& f, const std::string& name);

// A new file written beside the target and renamed over it once complete,
// so the target is always either the old file or the new one, whole.
class ReplacementFile {
public:
    // lock: take this lock on the new file before it is visible. A target
    // that is there but is no file nor link is refused ("Create error").
    ReplacementFile(std::string target, LockKind lock = LockKind::None);
    ~ReplacementFile();  // removes the new file unless committed
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void write(std::string_view bytes);
    void writeAt(uint64_t off, std::string_view bytes);
    // Flushes the new file (first half of the commit).
    void flush();
    // Renames it over the target and flushes the folder.
    void commit();
    // The new file's handle, still open (and locked) after the commit.
    FileHandle release();
    const std::string& target() const { return target_; }

private:
    std::string target_;
    std::string temp_;
    FileHandle f_;
    uint64_t pos_ = 0;
    bool committed_ = false;
};

// A window of a file kept in memory, so that reading records or memo texts
// one after the other costs one system call per window, not per read.
class ReadCache {
public:
    explicit ReadCache(size_t window = 1 << 16) : window_(window) {}
    // Bytes [off, off + n) or "Read error" when the file has fewer.
    std::string_view get(const FileHandle& f, const std::string& name, uint64_t off, size_t n);
    // What the file holds from off up to the end of a window; empty at the end.
    std::string_view from(const FileHandle& f, const std::string& name, uint64_t off);
    void invalidate() { buf_.clear(); }

private:
    void fill(const FileHandle& f, const std::string& name, uint64_t off, size_t atLeast);
    size_t window_;
    std::string buf_;
    uint64_t start_ = 0;
};

// Removes new files of target left by a process killed before its rename.
void removeStaleReplacements(const std::string& target);
void syncFolderOf(const std::string& path);
std::string baseName(const std::string& path);
bool fileExists(const std::string& path);

}  // namespace dorvan
