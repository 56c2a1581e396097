// Window display figures, on an X server (DISPLAY).
//   idle SECONDS: frames shown and CPU while the screen waits with a clock as
//     idle block, still and with a blinking cell, in this process.
//   program DORVAN DATADIR SECONDS KEYS: the real program in a window: its CPU
//     while the title screen waits, then the time from a key sent to the X
//     server (XTest) to the first changed pixels read back from the window.
//   first-frame DORVAN DATADIR RUNS: from the start of `dorvan --ventana` to
//     its title screen's blue title bar in the window, taking turns with
//     `xterm -geometry 80x25 -e dorvan`, with the default sound device and with SDL's disk
//     device; median and best of RUNS each.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/bench_clock.hpp"
#include "mouse/keywait.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/window.hpp"
#include "screen/look.hpp"
#include "screen/window.hpp"

using namespace dorvan;
using namespace dorvan::bench;

namespace {

void idleRun(const char* what, double secs) {
    Console& con = Console::get();
    const uint64_t frames0 = windowFramesShown(con.display());
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    MSKEYWAIT(secs, [] {
        DEVPOS(0, 70);
        DEVOUT(TIME(), "W+/B");
        WAKEONTICK();  // as the title bar's clock
    });
    // Rates use the measured time, not secs, in case the wait ends earlier or later.
    const double wall = since(t0), cpu = cpuSeconds() - cpu0;
    const uint64_t frames = windowFramesShown(con.display()) - frames0;
    std::printf("%-22s %6.2f frames/s  CPU %5.2f %% of one core (%.1f s)\n", what, frames / wall,
                100 * cpu / wall, wall);
}

int idle(double secs) {
    std::string error;
    auto d = makeWindowDisplay(WindowSetup::fromEnvironment(), error);
    if (!d) {
        std::fprintf(stderr, "bench_window: %s\n", error.c_str());
        return 1;
    }
    Console& con = Console::get();
    con.attach(std::move(d));
    SCRREDEFIN();
    SETCURSOR(0);
    SETCOLOR("N/W");
    SCROLL();
    WINDOW(9, 19, 16, 59, 1);
    idleRun("still, clock", secs);
    DEVPOS(12, 33);
    // The star in the color sets the blink, so the second run differs from the first by this text
    // alone and shows what blinking costs.
    DEVOUT("B U S C A N D O", "W+*/W");
    idleRun("blinking text, clock", secs);
    con.display().shutdown();
    return 0;
}

double processCpu(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), {});
    // Starts after the last closing parenthesis, as the program name before it may hold spaces,
    // and skips to field 3. Fields 14 and 15 are clock ticks, over all the process's threads: 30 +
    // 20 at 100 a second is 0.5 s.
    std::istringstream in(s.substr(s.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && in >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
}

// By its class: the program's title is UTF-8, which XFetchName does not read.
Window findWindow(::Display* x, Window w, const char* name) {
    // A depth-first walk: the window itself, then its children in order; 0 means none matched.
    XClassHint hint{};
    if (XGetClassHint(x, w, &hint)) {
        const bool match = hint.res_name && std::strcmp(hint.res_name, name) == 0;
        // The strings belong to the caller, so they are freed, match or not, once the comparison
        // is done.
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        XWindowAttributes a{};
        // A window with the right class but not yet viewable is passed over, so the caller's
        // polling waits until it is on screen; XGetImage() needs that too.
        if (match && XGetWindowAttributes(x, w, &a) && a.map_state == IsViewable) return w;
    }
    Window root, parent, *kids = nullptr;
    unsigned n = 0;
    Window found = 0;
    if (XQueryTree(x, w, &root, &parent, &kids, &n)) {
        for (unsigned i = 0; i < n && !found; ++i) found = findWindow(x, kids[i], name);
        if (kids) XFree(kids);
    }
    return found;
}

// The menu bar row, as pixels.
std::vector<unsigned long> barPixels(::Display* x, Window w) {
    std::vector<unsigned long> out;
    // Samples every third column of every second line, 240 by 8 pixels. A failed read gives an
    // empty list.
    XImage* im = XGetImage(x, w, 0, 16, 720, 16, AllPlanes, ZPixmap);
    if (!im) return out;
    for (int y = 0; y < 16; y += 2)
        for (int px = 0; px < 720; px += 3) out.push_back(XGetPixel(im, px, y));
    XDestroyImage(im);
    return out;
}

int program(const char* dorvan, const char* data, double secs, int keys) {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "bench_window: no X display\n");
        return 1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        // A failed start ends in _exit(), so the child does not run the parent's exit handlers;
        // the parent finds out when no window comes.
        if (chdir(data) != 0) _exit(127);
        setenv("DORVAN_MOUSE", "0", 1);
        execl(dorvan, dorvan, "--ventana", static_cast<char*>(nullptr));
        _exit(127);
    }
    Window w = 0;
    // 400 tries 25 ms apart give the program about 10 s, plus the time of the searches.
    for (int i = 0; i < 400 && !w; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        w = findWindow(x, DefaultRootWindow(x), "dorvan");
    }
    if (!w) {
        std::fprintf(stderr, "bench_window: no window\n");
        kill(pid, SIGKILL);
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpu0 = processCpu(pid);
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(secs));
    const double wall = since(t0);
    std::printf("%-22s CPU %5.2f %% of one core (%.1f s, title screen with its clock)\n",
                "program idle", 100 * (processCpu(pid) - cpu0) / wall, wall);

    // XTest keys go where the focus is, not to a named window.
    XSetInputFocus(x, w, RevertToParent, CurrentTime);
    const KeyCode right = XKeysymToKeycode(x, XK_Right);
    std::vector<double> ms;
    for (int k = 0; k < keys; ++k) {
        // A fresh picture for each key, taken before the clock starts so its own round trip to the
        // server is not counted.
        const auto before = barPixels(x, w);
        const auto t = Clock::now();
        XTestFakeKeyEvent(x, right, True, CurrentTime);
        XTestFakeKeyEvent(x, right, False, CurrentTime);
        // Xlib holds requests back in a buffer; this sends both events at once.
        XFlush(x);
        // Each round reads the pixels again, so the figure is as fine as one reading takes. After
        // 2 s without a change it gives up, and about 2000 ms goes into the list.
        while (barPixels(x, w) == before && since(t) < 2) {
        }
        ms.push_back(since(t) * 1000);
        // Time for the redraw to settle, so the next picture is less likely to be taken halfway
        // through it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    std::sort(ms.begin(), ms.end());
    // With 20 keys the first two are elements 10 and 18 of the sorted list, counted from 0.
    std::printf("%-22s median %.2f ms, 90th percentile %.2f ms, worst %.2f ms (%d keys)\n",
                "key to pixels", ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), keys);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(x);
    return 0;
}

// The title bar's blue, in the window's own colours or in a terminal's.
bool titleShown(::Display* x, Window w) {
    XImage* im = XGetImage(x, w, 12, 6, 1, 1, AllPlanes, ZPixmap);
    if (!im) return false;
    const unsigned long p = XGetPixel(im, 0, 0);
    XDestroyImage(im);
    const unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return b > 100 && r < 80 && g < 80;
}

// Milliseconds from the fork to the title bar, or -1.
double untilTitle(::Display* x, const char* cls, const std::vector<std::string>& argv,
                  const char* data, const char* audio) {
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(data) != 0) _exit(127);
        setenv("DORVAN_MOUSE", "0", 1);
        if (audio) setenv("SDL_AUDIODRIVER", audio, 1);
        if (audio) setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    double ms = -1;
    Window w = 0;
    while (since(t0) < 5) {
        if (!w) w = findWindow(x, DefaultRootWindow(x), cls);
        if (w && titleShown(x, w)) {
            ms = since(t0) * 1000;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    // Until the window is gone, the next run could find it.
    while (w && findWindow(x, DefaultRootWindow(x), cls))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ms;
}

int firstFrame(const char* dorvan, const char* data, int runs) {
    ::Display* x = XOpenDisplay(nullptr);
    if (!x) {
        std::fprintf(stderr, "bench_window: no X display\n");
        return 1;
    }
    auto report = [](const char* what, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        if (v.empty() || v.front() < 0) {
            std::printf("%-34s never shown\n", what);
            return 0.0;
        }
        std::printf("%-34s median %6.1f ms, best %6.1f ms (%zu runs)\n", what, v[v.size() / 2],
                    v.front(), v.size());
        return v[v.size() / 2];
    };
    for (const char* audio : {static_cast<const char*>(nullptr), "disk"}) {
        std::vector<double> ours, xterm;
        for (int i = 0; i < runs; ++i) {
            ours.push_back(untilTitle(x, "dorvan", {dorvan, "--ventana"}, data, audio));
            xterm.push_back(
                untilTitle(x, "xterm", {"xterm", "-geometry", "80x25", "-e", dorvan}, data, audio));
        }
        const std::string sound = audio ? "disk sound device" : "default sound";
        const double a = report(("dorvan --ventana, " + sound).c_str(), ours);
        const double b = report(("xterm -e dorvan, " + sound).c_str(), xterm);
        if (a > 0 && b > 0) std::printf("%-34s %.2f\n", "ratio", a / b);
    }
    XCloseDisplay(x);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "idle") == 0) return idle(std::atof(argv[2]));
    if (argc >= 6 && std::strcmp(argv[1], "program") == 0)
        return program(argv[2], argv[3], std::atof(argv[4]), std::atoi(argv[5]));
    if (argc >= 5 && std::strcmp(argv[1], "first-frame") == 0)
        return firstFrame(argv[2], argv[3], std::atoi(argv[4]));
    std::fprintf(stderr,
                 "usage: bench_window idle SECONDS | program DORVAN DATADIR SECONDS KEYS | "
                 "first-frame DORVAN DATADIR RUNS\n");
    return 2;
}
