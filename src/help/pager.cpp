#include "help/pager.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace dorvan {

std::string pagerCommand() {
    const char* p = std::getenv("PAGER");
    if (!p) return "less -R";
    std::string c = p;
    if (c.find_first_not_of(" \t") == std::string::npos || c == "cat") return {};
    return c;
}

bool Pager::start(const std::string& command) {
    int p[2];
    if (::pipe2(p, O_CLOEXEC) != 0) return false;
    // As git does: less shows colours and keeps the text on the screen.
    ::setenv("LESS", "FRX", 0);
    ::setenv("LV", "-c", 0);
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(p[0]);
        ::close(p[1]);
        return false;
    }
    if (pid == 0) {
        ::dup2(p[0], STDIN_FILENO);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(p[0]);
    in_ = ::fdopen(p[1], "w");
    if (!in_) ::close(p[1]);
    pid_ = pid;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt_);
    ::sigaction(SIGQUIT, &ignore, &oldQuit_);
    ::sigaction(SIGPIPE, &ignore, &oldPipe_);
    return in_ != nullptr;
}

int Pager::finish() {
    if (pid_ < 0) return -1;
    if (in_) std::fclose(in_);  // a pager gone already: EPIPE, nothing to tell
    in_ = nullptr;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    ::sigaction(SIGINT, &oldInt_, nullptr);
    ::sigaction(SIGQUIT, &oldQuit_, nullptr);
    ::sigaction(SIGPIPE, &oldPipe_, nullptr);
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

}  // namespace dorvan
