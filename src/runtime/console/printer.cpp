#include "runtime/console/printer.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "runtime/console/console_state.hpp"

extern char** environ;

namespace dorvan {

namespace {

PrinterState& prn() { return Console::get().printer; }

// DORVAN_PRINTER names a file to append to instead of the spooler.
const char* printerFile() {
    const char* f = std::getenv("DORVAN_PRINTER");
    return f && *f ? f : nullptr;
}

bool spoolerPresent() { return access("/usr/bin/lp", X_OK) == 0; }

}  // namespace

bool ISPRINTER() { return printerFile() != nullptr || spoolerPresent(); }

void SETPRC(int nRow, int nCol) {
    prn().prow = nRow;
    prn().pcol = nCol;
}

int PROW() { return prn().prow; }
int PCOL() { return prn().pcol; }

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

bool printerFlush() {
    PrinterState& p = prn();
    if (p.pending.empty()) return true;
    std::string data;
    data.swap(p.pending);
    if (const char* f = printerFile()) {
        int fd = open(f, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        bool ok = write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
        close(fd);
        return ok;
    }
    // The spooler reads the job from a pipe; no shell is involved.
    int pipefd[2];
    if (pipe(pipefd) != 0) return false;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipefd[0], 0);
    posix_spawn_file_actions_addclose(&fa, pipefd[1]);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    char arg0[] = "lp", arg1[] = "-s", arg2[] = "-o", arg3[] = "raw";
    char* argv[] = {arg0, arg1, arg2, arg3, nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, "/usr/bin/lp", &fa, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&fa);
    close(pipefd[0]);
    if (rc != 0) {
        close(pipefd[1]);
        return false;
    }
    // A spooler that ends before reading the job (no printer set up) must
    // not end the program with SIGPIPE and a terminal left raw.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &previous);
    bool ok = write(pipefd[1], data.data(), data.size()) == static_cast<ssize_t>(data.size());
    close(pipefd[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    waitpid(pid, &status, 0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace dorvan
