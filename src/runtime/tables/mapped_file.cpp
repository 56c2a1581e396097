#include "runtime/tables/mapped_file.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace dorvan {

namespace {

// The innermost guard of this thread, and the action SIGBUS had before
// the handler was set (written once, before any guard can use it).
thread_local MappedFile::Guard* tlGuard = nullptr;
struct sigaction previous;

void onBusError(int sig, siginfo_t* info, void* context) {
    const char* at = static_cast<const char*>(info->si_addr);
    for (MappedFile::Guard* g = tlGuard; g; g = g->outer)
        if (at >= g->from && at < g->to) siglongjmp(g->jump, 1);
    // Not a mapping of ours: what the process had before takes it.
    sigaction(SIGBUS, &previous, nullptr);
    if (previous.sa_flags & SA_SIGINFO) {
        previous.sa_sigaction(sig, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(sig);
    }
    // Otherwise the fault happens again on return, and ends the process.
}

}  // namespace

MappedFile::MappedFile(const FileHandle& f, uint64_t off, size_t n, bool populate) {
    if (n == 0) return;
    const auto page = static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
    const uint64_t start = off / page * page;
    length_ = static_cast<size_t>(off - start) + n;
    void* p = ::mmap(nullptr, length_, PROT_READ, MAP_SHARED | (populate ? MAP_POPULATE : 0),
                     f.fd(), static_cast<off_t>(start));
    if (p == MAP_FAILED) {
        length_ = 0;
        return;
    }
    // A scan from front to back: read ahead generously, drop pages behind.
    if (!populate) ::madvise(p, length_, MADV_SEQUENTIAL);
    base_ = static_cast<char*>(p);
    data_ = base_ + (off - start);
    size_ = n;
}

MappedFile::~MappedFile() {
    if (base_) ::munmap(base_, length_);
}

MappedFile::MappedFile(MappedFile&& o) noexcept
    : base_(std::exchange(o.base_, nullptr)),
      length_(std::exchange(o.length_, 0)),
      data_(std::exchange(o.data_, nullptr)),
      size_(std::exchange(o.size_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& o) noexcept {
    if (this != &o) {
        if (base_) ::munmap(base_, length_);
        base_ = std::exchange(o.base_, nullptr);
        length_ = std::exchange(o.length_, 0);
        data_ = std::exchange(o.data_, nullptr);
        size_ = std::exchange(o.size_, 0);
    }
    return *this;
}

void MappedFile::enter(Guard& g) const {
    // Set once and kept: a guarded call then costs no system call.
    static const bool handlerSet = [] {
        struct sigaction sa {};
        sa.sa_sigaction = onBusError;
        sa.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&sa.sa_mask);
        return sigaction(SIGBUS, &sa, &previous) == 0;
    }();
    (void)handlerSet;
    g.from = base_;
    g.to = base_ + length_;
    g.outer = tlGuard;
    tlGuard = &g;
}

void MappedFile::leave(Guard& g) {
    tlGuard = g.outer;
}

}  // namespace dorvan
