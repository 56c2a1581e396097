// Figures for the terminal back end: bytes sent for one changed cell against
// a full redraw, the wait of a lone Esc, time from start to the title
// screen's first frame, and the CPU the title screen uses while its clock
// runs. Prints; asserts nothing.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/display/term_render.hpp"

using namespace dorvan;
using Clock = std::chrono::steady_clock;

void escDelayFigures();

namespace {

void bytesPerFrame() {
    std::printf("bytes sent per frame (full redraw vs one changed cell, mean / max of 200)\n");
    const struct {
        ColorMode mode;
        const char* name;
    } modes[] = {
        {ColorMode::Direct, "direct"}, {ColorMode::Xterm256, "256"}, {ColorMode::Ansi16, "16"}};
    for (const auto& m : modes) {
        for (int content = 0; content < 2; ++content) {
            std::mt19937 rng(42);
            Screen s;
            for (auto& c : s.cells) {
                c.ch = content ? static_cast<uint8_t>(rng() % 256) : ' ';
                c.attr = content ? static_cast<uint8_t>(rng() % 256) : 0x7F;
            }
            TermRenderer r(m.mode, Charset::Utf8);
            Frame f;
            f.screen = &s;
            f.cursorVisible = false;
            std::string out;
            r.render(f, out);
            const size_t full = out.size();
            size_t sum = 0, most = 0;
            const int trials = 200;
            for (int t = 0; t < trials; ++t) {
                Cell& c = s.cells[rng() % s.cells.size()];
                c.ch = static_cast<uint8_t>('0' + t % 10);
                c.attr = static_cast<uint8_t>(rng() % 256);
                out.clear();
                r.render(f, out);
                sum += out.size();
                most = std::max(most, out.size());
            }
            std::printf("  %-6s %-14s full %6zu   one cell %5.1f / %zu\n", m.name,
                        content ? "random screen" : "uniform screen", full, double(sum) / trials,
                        most);
        }
    }
}

struct Child {
    pid_t pid = -1;
    int master = -1;
};

Child spawn(const std::string& bin, const std::string& dir) {
    Child c;
    winsize ws{};
    ws.ws_col = 80;
    ws.ws_row = 25;
    c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
    if (c.pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        // The built tables beside the program: without them it ends at once.
        if (!getenv("DORVAN_DATA"))
            setenv("DORVAN_DATA", (bin.substr(0, bin.find_last_of('/') + 1) + "data").c_str(), 1);
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        unsetenv("COLORTERM");
        execl(bin.c_str(), bin.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return c;
}

// Reads what the child writes until `until` is seen or the time is up.
bool readUntil(int fd, std::string& seen, const std::string& until, double secs) {
    const auto end = Clock::now() + std::chrono::duration<double>(secs);
    char buf[65536];
    while (Clock::now() < end) {
        if (!until.empty() && seen.find(until) != std::string::npos) return true;
        pollfd p{fd, POLLIN, 0};
        int ms =
            static_cast<int>(std::chrono::duration<double, std::milli>(end - Clock::now()).count());
        if (poll(&p, 1, std::max(ms, 0)) <= 0) continue;
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, static_cast<size_t>(n));
    }
    return !until.empty() && seen.find(until) != std::string::npos;
}

double cpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    auto close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(s.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) stime = std::stoll(field);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

void stop(Child& c) {
    kill(c.pid, SIGTERM);
    std::string rest;
    readUntil(c.master, rest, "", 0.2);
    waitpid(c.pid, nullptr, 0);
    close(c.master);
}

}  // namespace

int main(int argc, char** argv) {
    bytesPerFrame();
    escDelayFigures();
    if (argc < 2 || access(argv[1], X_OK) != 0) {
        std::printf("no binary given: start-up and idle CPU not measured\n");
        return 0;
    }
    const std::string bin = argv[1];
    char tmpl[] = "/tmp/dorvan-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The title screen is complete once the clock has been drawn after the title.
    const std::string title = "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2";

    std::vector<double> starts;
    for (int i = 0; i < 10; ++i) {
        const auto t0 = Clock::now();
        Child c = spawn(bin, dir);
        std::string seen;
        if (readUntil(c.master, seen, title, 10)) {
            readUntil(c.master, seen, ":", 1);
            starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
        stop(c);
    }
    std::sort(starts.begin(), starts.end());
    if (starts.empty()) {
        std::printf("start to first frame: the title screen never came\n");
    } else {
        std::printf(
            "start to first frame of the title screen: median %.1f ms, best %.1f ms (%zu runs)\n",
            starts[starts.size() / 2], starts.front(), starts.size());
    }

    Child c = spawn(bin, dir);
    std::string seen;
    if (readUntil(c.master, seen, title, 10)) {
        readUntil(c.master, seen, "", 0.5);
        const double cpu0 = cpuSeconds(c.pid);
        const auto t0 = Clock::now();
        std::string idle;
        readUntil(c.master, idle, "", 10);
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = cpuSeconds(c.pid) - cpu0;
        std::printf(
            "title screen idle for %.1f s: CPU %.3f s = %.2f %% of one core, %zu bytes sent "
            "(%.1f per second)\n",
            wall, cpu, 100.0 * cpu / wall, idle.size(), idle.size() / wall);
    }
    stop(c);
    rmdir(dir.c_str());
    return 0;
}
