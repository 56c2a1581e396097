// How long a lone Esc waits before it counts as the Esc key, locally and
// with SSH_CONNECTION set, against a plain key in the same run: the terminal
// back end on a pseudo-terminal, the key written to its other side.
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "runtime/display/terminal.hpp"

using namespace dorvan;
using Clock = std::chrono::steady_clock;

namespace {

// Median milliseconds from writing the bytes to the event, over n runs.
double medianMs(TerminalDisplay& d, int master, const char* bytes, int n) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        InputEvent ev;
        const auto t0 = Clock::now();
        if (write(master, bytes, 1) != 1) break;
        if (!d.waitEvent(ev, 2)) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (ms.empty()) return -1;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

void escDelayFigures() {
    std::printf("lone Esc: added delay before it counts (median of 30, against a plain key)\n");
    for (bool remote : {false, true}) {
        int master = -1, slave = -1;
        winsize ws{};
        ws.ws_col = 80;
        ws.ws_row = 25;
        if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return;
        TerminalSetup s;
        s.inFd = s.outFd = slave;
        s.term = "xterm-256color";
        s.charset = Charset::Utf8;
        s.handleSignals = false;
        s.remote = remote;
        std::string error;
        auto d = makeTerminalDisplay(s, error);
        if (d) {
            // Keep the pty from filling: nobody reads what the back end writes.
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
            const double plain = medianMs(*d, master, "x", 30);
            const double esc = medianMs(*d, master, "\x1b", 30);
            std::printf("  %-22s Esc %6.1f ms, plain key %5.2f ms: added %6.1f ms (set %d ms)\n",
                        remote ? "SSH_CONNECTION set" : "local", esc, plain, esc - plain,
                        d->escDelayMs());
            d->shutdown();
        }
        close(master);
        close(slave);
    }
}
