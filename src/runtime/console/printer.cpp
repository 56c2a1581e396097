#include "runtime/console/printer.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

namespace {

PrinterState& prn() {
    return Console::get().printer;
}

// DORVAN_PRINTER names a file to append to instead of the spooler.
const char* printerFile() {
    const char* f = std::getenv("DORVAN_PRINTER");
    return f && *f ? f : nullptr;
}

// DORVAN_PRINT=raw: the spooler gets the code page 850 bytes untouched,
// for a queue whose printer prints them.
bool rawSpooling() {
    const char* m = std::getenv("DORVAN_PRINT");
    return m && strcasecmp(m, "raw") == 0;
}

// The spooler's command, looked up on PATH as a shell would.
std::string spoolerPath() {
    const char* env = std::getenv("PATH");
    std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        start = end + 1;
        if (dir.empty()) continue;
        std::string lp = dir + "/lp";
        struct stat st;
        if (::stat(lp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(lp.c_str(), X_OK) == 0)
            return lp;
    }
    return {};
}

// While a job is handed over, the signals that end the program are held:
// one that comes stops the spooler first, then ends the program as it
// would have. Faults are not held; the spooler dies with us then anyway.
class HeldSignals {
public:
    HeldSignals() {
        sigset_t all;
        sigfillset(&all);
        for (int s : kSynchronous) sigdelset(&all, s);
        ::sigprocmask(SIG_BLOCK, &all, &old_);
        // A spooler that ends before reading the job (no printer set up)
        // must not end the program: its pipe then fails with EPIPE.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &oldPipe_);
    }
    ~HeldSignals() {
        ::sigaction(SIGPIPE, &oldPipe_, nullptr);
        ::sigprocmask(SIG_SETMASK, &old_, nullptr);
    }
    HeldSignals(const HeldSignals&) = delete;
    HeldSignals& operator=(const HeldSignals&) = delete;
    // A signal came that was not held before and does not just stop,
    // continue or inform.
    bool endPending() const {
        sigset_t p;
        if (::sigpending(&p) != 0) return false;
        for (int s = 1; s < NSIG; ++s) {
            if (s == SIGWINCH || s == SIGCHLD || s == SIGCONT || s == SIGTSTP || s == SIGTTIN ||
                s == SIGTTOU || s == SIGURG)
                continue;
            if (sigismember(&p, s) == 1 && sigismember(&old_, s) != 1) return true;
        }
        return false;
    }
    const sigset_t& before() const { return old_; }

private:
    static constexpr int kSynchronous[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL,
                                           SIGTRAP, SIGSYS, SIGABRT};
    sigset_t old_;
    struct sigaction oldPipe_ {};
};

// The time a job is given, on the console's clock, with the progress told
// once a second.
class JobClock {
public:
    explicit JobClock(const PrintWait& onWait) : onWait_(onWait), start_(SECONDSMONO()) {}
    // Lets the screen and the clock go on for a moment; false once the
    // limit is reached.
    bool tick() {
        const double limit = kSpoolerLimit;
        const double waited = SECONDSMONO() - start_;
        if (waited >= limit) {
            if (onWait_) onWait_(static_cast<int>(limit), static_cast<int>(limit));
            return false;
        }
        // Every second in turn: the first one opens the bar.
        while (told_ < static_cast<int>(waited)) {
            ++told_;
            if (onWait_) onWait_(told_, static_cast<int>(limit));
        }
        WAITINPUT(0.1);
        return true;
    }

private:
    const PrintWait& onWait_;
    double start_;
    int told_ = 0;
};

// Waits up to 20 ms (real time) for fd to become writable or, with pidfd,
// for the process to end.
void pause20(int fd, int pidfd) {
    pollfd p[2];
    nfds_t n = 0;
    if (fd >= 0) p[n++] = {fd, POLLOUT, 0};
    if (pidfd >= 0) p[n++] = {pidfd, POLLIN, 0};
    ::poll(n ? p : nullptr, n, 20);
}

// Writes as much as fd takes now; false on an error other than "full".
bool feed(int fd, const std::string& data, size_t& done) {
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w > 0) {
            done += static_cast<size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return true;
        } else {
            return false;
        }
    }
    return true;
}

bool toFile(const char* name, const std::string& data, const PrintWait& onWait,
            const HeldSignals& held) {
    // Without blocking: a FIFO nobody reads, or a device that is not
    // there, fails here instead of hanging the program.
    int fd = ::open(name, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return false;
    }
    bool ok = true;
    if (S_ISREG(st.st_mode)) {
        // All of the job or none of it: what a full disk let through is
        // cut away again.
        const off_t before = st.st_size;
        size_t done = 0;
        ok = feed(fd, data, done) && done == data.size() && ::fdatasync(fd) == 0;
        if (!ok && ::ftruncate(fd, before) != 0) ok = false;
    } else {
        // A device or a FIFO takes the job at its own pace, within the limit.
        JobClock clock(onWait);
        size_t done = 0;
        while (ok && done < data.size()) {
            ok = feed(fd, data, done);
            if (!ok || done == data.size()) break;
            if (held.endPending() || !clock.tick()) {
                ok = false;
            } else {
                pause20(fd, -1);
            }
        }
    }
    if (::close(fd) != 0) ok = false;
    return ok;
}

// The spooler, in a process group of its own so that everything it starts
// can be stopped with it.
class Spooler {
public:
    ~Spooler() { stop(); }
    bool start(const std::string& path, bool raw, const HeldSignals& held) {
        // Built before the fork: the child only execs.
        static char arg0[] = "lp", arg1[] = "-s", arg2[] = "-o", rawArg[] = "raw",
                    textArg[] = "document-format=text/plain;charset=utf-8";
        char* argv[] = {arg0, arg1, arg2, raw ? rawArg : textArg, nullptr};
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) return false;
        const pid_t parent = ::getpid();
        const sigset_t& mask = held.before();
        pid_t pid = ::fork();
        if (pid < 0) {
            ::close(p[0]);
            ::close(p[1]);
            return false;
        }
        if (pid == 0) {
            // Only async-signal-safe calls until exec.
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // whatever way the program ends
            if (::getppid() != parent) ::_exit(127);
            ::dup2(p[0], 0);
            int null = ::open("/dev/null", O_WRONLY);
            if (null >= 0) {
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            ::signal(SIGPIPE, SIG_DFL);
            ::sigprocmask(SIG_SETMASK, &mask, nullptr);
            ::execv(path.c_str(), argv);
            ::_exit(127);
        }
        ::setpgid(pid, pid);  // also here, so it holds before either goes on
        ::close(p[0]);
        in_ = p[1];
        ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
        pid_ = pid;
        pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        return true;
    }
    int input() const { return in_; }
    void closeInput() {
        if (in_ >= 0) ::close(in_);
        in_ = -1;
    }
    int pidfd() const { return pidfd_; }
    // True once it ended, with its exit status in status.
    bool ended(int& status) {
        if (pid_ <= 0) return true;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        forget();
        return true;
    }
    // Stops the spooler and whatever it started; nothing of it is left.
    void stop() {
        closeInput();
        if (pid_ > 0) {
            // Its group is still there, even as a zombie: the id is not reused.
            ::kill(-pid_, SIGKILL);
            int status;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            forget();
        }
    }

private:
    void forget() {
        pid_ = -1;
        if (pidfd_ >= 0) ::close(pidfd_);
        pidfd_ = -1;
    }
    pid_t pid_ = -1;
    int pidfd_ = -1;
    int in_ = -1;
};

bool toSpooler(const std::string& data, const PrintWait& onWait, const HeldSignals& held) {
    const std::string path = spoolerPath();
    if (path.empty()) return false;
    const bool raw = rawSpooling();
    const std::string job = raw ? data : printerText(data);
    Spooler lp;
    if (!lp.start(path, raw, held)) return false;
    JobClock clock(onWait);
    size_t done = 0;
    bool fed = true;
    int status = 0;
    for (;;) {
        if (lp.input() >= 0) {
            fed = feed(lp.input(), job, done);
            if (!fed || done == job.size()) lp.closeInput();
        }
        if (lp.ended(status)) break;
        if (held.endPending()) return false;  // the spooler is stopped on the way out
        pause20(lp.input(), lp.pidfd());
        if (lp.ended(status)) break;
        if (!clock.tick()) return false;
    }
    return fed && done == job.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string printerText(std::string_view cBytes) {
    std::string out;
    out.reserve(cBytes.size() + cBytes.size() / 4);
    for (unsigned char b : cBytes) {
        // The page layout's own controls stay; any other shows as on screen.
        if (b == '\r' || b == '\n' || b == '\f' || (b >= 0x20 && b < 0x7F))
            out += static_cast<char>(b);
        else
            appendUtf8(out, kCp850[b]);
    }
    return out;
}

bool ISPRINTER() {
    return printerFile() != nullptr || !spoolerPath().empty();
}

void SETPRC(int nRow, int nCol) {
    prn().prow = nRow;
    prn().pcol = nCol;
}

int PROW() {
    return prn().prow;
}
int PCOL() {
    return prn().pcol;
}

void EJECT() {
    prn().pending += "\f\r";
    prn().prow = 0;
    prn().pcol = 0;
}

void printerMoveTo(int nRow, int nCol) {
    PrinterState& p = prn();
    if (nRow < p.prow) EJECT();
    while (p.prow < nRow) {
        p.pending += "\r\n";
        ++p.prow;
        p.pcol = 0;
    }
    if (nCol < p.pcol) {
        p.pending += '\r';
        p.pcol = 0;
    }
    while (p.pcol < nCol) {
        p.pending += ' ';
        ++p.pcol;
    }
}

void printerWrite(std::string_view cText) {
    prn().pending.append(cText);
    prn().pcol += static_cast<int>(cText.size());
}

bool printerFlush(const PrintWait& onWait) {
    PrinterState& p = prn();
    if (p.pending.empty()) return true;
    std::string data;
    data.swap(p.pending);
    HeldSignals held;
    if (const char* f = printerFile()) return toFile(f, data, onWait, held);
    return toSpooler(data, onWait, held);
}

}  // namespace dorvan
