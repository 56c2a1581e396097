#include "runtime/tables/record_cache.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/tables/table_error.hpp"

namespace dorvan {

void RecordCache::invalidate() {
    ahead_.clear();
    for (auto& s : slots_) s.bytes.clear();
    lastEnd_ = UINT64_MAX;
}

void RecordCache::readInto(std::string& buf, const FileHandle& f, const std::string& name,
                           uint64_t off, size_t n) {
    if (!map_.empty() && off >= mapStart_ && off - mapStart_ < map_.size()) {
        // Copied out under the guard: another program may have shortened the file.
        n = std::min<size_t>(n, static_cast<size_t>(map_.size() - (off - mapStart_)));
        buf.resize(n);
        const char* from = map_.data() + (off - mapStart_);
        char* to = buf.data();
        if (!map_.guarded([&] { std::memcpy(to, from, n); })) {
            buf.clear();
            throwReadError(name);
        }
        // Past the end of a file shortened since the open, the rest of its
        // last page reads as zeros, which no record holds: then only what
        // the file still has counts.
        if (buf[0] == '\0' || buf[n - 1] == '\0') {
            const uint64_t size = fileSize(f, name);
            if (off + n > size) buf.resize(off >= size ? 0 : static_cast<size_t>(size - off));
        }
        bytesRead_ += buf.size();
        return;
    }
    buf.resize(n);
    size_t got = 0;
    while (got < n) {
        ssize_t r = ::pread(f.fd(), buf.data() + got, n - got, static_cast<off_t>(off + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            buf.clear();
            throwReadError(name, dosErrorFromErrno(errno), errno);
        }
        if (r == 0) break;
        got += static_cast<size_t>(r);
    }
    bytesRead_ += got;
    buf.resize(got);
}

void RecordCache::mapWhole(const FileHandle& f, uint64_t off, uint64_t n) {
    map_ = MappedFile();
    if (n == 0 || n > kMapWhole) return;
    map_ = MappedFile(f, off, static_cast<size_t>(n), true);
    mapStart_ = off;
}

std::string_view RecordCache::get(const FileHandle& f, const std::string& name, uint64_t off,
                                  size_t n) {
    const bool inOrder = off == lastEnd_;
    lastEnd_ = off + n;
    if (!ahead_.empty() && off >= aheadStart_ && off + n <= aheadStart_ + ahead_.size())
        return std::string_view(ahead_).substr(static_cast<size_t>(off - aheadStart_), n);
    for (const auto& s : slots_)
        if (!s.bytes.empty() && s.off == off && s.bytes.size() == n) return s.bytes;
    if (inOrder) {
        // The next record after the last one: a scan, read ahead.
        readInto(ahead_, f, name, off, std::max(window_, n));
        aheadStart_ = off;
        if (ahead_.size() < n) {
            ahead_.clear();
            throwReadError(name);
        }
        return std::string_view(ahead_).substr(0, n);
    }
    Slot& s = slots_[nextSlot_];
    nextSlot_ = (nextSlot_ + 1) % kSlots;
    readInto(s.bytes, f, name, off, n);
    if (s.bytes.size() < n) {
        s.bytes.clear();
        throwReadError(name);
    }
    s.off = off;
    return s.bytes;
}

}  // namespace dorvan
