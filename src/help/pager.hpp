#pragma once
// The course's answers on a terminal: what is longer than the screen goes
// through the user's pager, as man and git do.
#include <sys/types.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace dorvan {

// The pager's command, run by the shell as man and git run it: $PAGER, or
// "less -R" when it is not set; empty (no pager) when it is set empty or
// to "cat".
std::string pagerCommand();

// A pager started with `sh -c COMMAND`, reading what is written to input().
// While it runs, the keys that end a program are the pager's (SIGINT and
// SIGQUIT are ignored here) and a pager that quits early is no failure
// (SIGPIPE is ignored, the write fails with EPIPE).
class Pager {
public:
    Pager() = default;
    Pager(const Pager&) = delete;
    Pager& operator=(const Pager&) = delete;
    ~Pager() { finish(); }
    bool start(const std::string& command);
    std::FILE* input() const { return in_; }
    // Closes its input and waits for it: its exit status as the shell
    // gives it (127: the command was not found), -1 when none ran.
    int finish();

private:
    std::FILE* in_ = nullptr;
    pid_t pid_ = -1;
    struct sigaction oldInt_ {
    }, oldQuit_{}, oldPipe_{};
};

}  // namespace dorvan
