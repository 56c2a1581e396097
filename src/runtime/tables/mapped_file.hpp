#pragma once
// A table file mapped read-only into memory, for scans that would otherwise
// spend most of their time copying pages into a buffer. Another program
// may shorten the file while it is mapped; touching a page past the new end
// then raises SIGBUS, which guarded() turns into a failed call.
#include <csetjmp>
#include <cstddef>
#include <cstdint>

#include "runtime/tables/file_io.hpp"

namespace dorvan {

class MappedFile {
public:
    MappedFile() = default;
    // Bytes [off, off + n) of f; empty when the file cannot be mapped (the
    // caller reads it instead). populate: every page mapped now, for reads
    // at random; else the mapping is read from front to back.
    MappedFile(const FileHandle& f, uint64_t off, size_t n, bool populate = false);
    ~MappedFile();
    MappedFile(MappedFile&& o) noexcept;
    MappedFile& operator=(MappedFile&& o) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool empty() const { return data_ == nullptr; }
    const char* data() const { return data_; }
    size_t size() const { return size_; }

    // Runs fn; false when a page of this mapping that it touched is no
    // longer in the file. What fn calls between its own reads of the
    // mapping may own objects with destructors, but the code that reads the
    // mapping may not (a fault jumps back over it).
    template <class Fn>
    bool guarded(Fn&& fn) const;

    // One guarded() call in progress, as the fault handler sees it.
    struct Guard;

private:
    void enter(Guard& g) const;
    static void leave(Guard& g);

    char* base_ = nullptr;  // page-aligned start of the mapping
    size_t length_ = 0;
    const char* data_ = nullptr;
    size_t size_ = 0;
};

struct MappedFile::Guard {
    sigjmp_buf jump;
    const char* from;
    const char* to;
    Guard* outer;
};

template <class Fn>
bool MappedFile::guarded(Fn&& fn) const {
    Guard g;
    // Left on every way out: the return, a fault's jump back, an exception.
    struct Scope {
        Guard& g;
        ~Scope() { leave(g); }
    } scope{g};
    enter(g);
    // The handler's SA_NODEFER leaves the signal mask alone, so the jump
    // back needs not save it.
    if (sigsetjmp(g.jump, 0) != 0) return false;
    fn();
    return true;
}

}  // namespace dorvan
