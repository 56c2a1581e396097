// Button bar benchmarks.
//   idle SECONDS: CPU used while a bar waits with an idle block, on a display
//     that really sleeps in its waits (the terminal's pacing, without a tty).
//   latency KEYS: real time from a key's delivery to the frame that shows the
//     focus moved, seven-button bar on the headless display.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../support/bench_clock.hpp"
#include "controls/buttonbar.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"
#include "shell/program_state.hpp"

using namespace dorvan;
using namespace dorvan::bench;

namespace {

// Waits in real time and answers Esc once the run is over.
class SleepingDisplay : public Display {
public:
    explicit SleepingDisplay(double runSecs) : end_(runSecs) {}
    void present(const Frame& frame) override {
        shown_ = *frame.screen;
        ++presents;
    }
    bool waitEvent(InputEvent& ev, double timeoutSecs) override {
        const double now = monotonic();
        if (now >= end_) {
            ev = InputEvent{};
            ev.key = K_ESC;
            return true;
        }
        double wait = timeoutSecs < 0 ? end_ - now : std::min(timeoutSecs, end_ - now);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        ++waits;
        return false;
    }
    bool isVGA() const override { return true; }
    bool hasMouse() const override { return true; }
    void tone(double, double) override {}
    double monotonic() override { return since(start_); }
    double nextSecond() override { return std::floor(monotonic()) + 1; }
    WallTime wallNow() override {
        const int s = static_cast<int>(monotonic());
        return WallTime{2026, 1, 1, 10, s / 60 % 60, s % 60};
    }
    long presents = 0, waits = 0;

private:
    Clock::time_point start_ = Clock::now();
    double end_;
    Screen shown_;
};

int idle(double secs) {
    auto d = std::make_unique<SleepingDisplay>(secs);
    SleepingDisplay* sd = d.get();
    Console::get().attach(std::move(d));
    resetProgramState();
    long idles = 0;
    const std::vector<ButtonRecord> bar = {{20, 10, " ^Uno ", "Primero"},
                                           {20, 20, " ^Dos ", "Segundo"}};
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    const int r = MNUBUTTON(bar, std::nullopt, [&] {
        ++idles;
        DEVPOS(0, 70);
        DEVOUT(TIME(), "W+/B");  // the title-bar clock
        WAKEONTICK();
    });
    const double wall = since(t0), cpu = cpuSeconds() - cpu0;
    std::printf("idle_wait_seconds %.2f\n", wall);
    std::printf("idle_cpu_seconds %.4f\n", cpu);
    std::printf("idle_cpu_percent_of_one_core %.3f\n", 100 * cpu / wall);
    std::printf("idle_block_runs_per_second %.1f\n", idles / wall);
    std::printf("idle_frames_per_second %.1f\n", sd->presents / wall);
    return r == 0 ? 0 : 1;
}

// Notes when a key leaves the script and when the next frame is presented.
class TimingDisplay : public HeadlessDisplay {
public:
    void present(const Frame& frame) override {
        HeadlessDisplay::present(frame);
        if (pending_) {
            latencies.push_back(since(keyAt_));
            pending_ = false;
        }
    }
    bool waitEvent(InputEvent& ev, double timeoutSecs) override {
        const bool got = HeadlessDisplay::waitEvent(ev, timeoutSecs);
        if (got && ev.type == InputEvent::Type::Key && ev.key != K_ESC) {
            keyAt_ = Clock::now();
            pending_ = true;
        }
        return got;
    }
    std::vector<double> latencies;

private:
    Clock::time_point keyAt_;
    bool pending_ = false;
};

int latency(int nKeys) {
    auto d = std::make_unique<TimingDisplay>();
    TimingDisplay* td = d.get();
    Console::get().attach(std::move(d));
    resetProgramState();
    std::vector<ButtonRecord> bar;
    const char* labels[7] = {" ^Anterior ", " ^Siguiente ", " ^Indice ",   " ^Print  ",
                             " ^Texto ",    " ^Buscar ",    " ^Adem\xA0s "};
    for (int i = 0; i < 7; ++i) bar.push_back({20, 3 + 11 * i, labels[i], "Mensaje"});
    td->gap(0.01);
    for (int i = 0; i < nKeys; ++i) td->key(i % 3 == 2 ? K_LEFT : K_RIGHT);
    td->key(K_ESC);
    const auto t0 = Clock::now();
    MNUBUTTON(bar, Palette{"W+/W", "N/W", "N/W", "W+/R", "GR+/R"});
    const double total = since(t0);
    std::vector<double> l = td->latencies;
    if (l.empty()) return 1;
    std::sort(l.begin(), l.end());
    std::printf("keys %zu\n", l.size());
    std::printf("key_to_frame_median_us %.2f\n", l[l.size() / 2] * 1e6);
    std::printf("key_to_frame_p99_us %.2f\n", l[l.size() * 99 / 100] * 1e6);
    std::printf("run_per_key_us %.2f\n", total / nKeys * 1e6);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "idle") == 0)
        return idle(argc >= 3 ? std::atof(argv[2]) : 10);
    if (argc >= 2 && std::strcmp(argv[1], "latency") == 0)
        return latency(argc >= 3 ? std::atoi(argv[2]) : 2000);
    std::fprintf(stderr, "usage: bench_controls idle [SECONDS] | latency [KEYS]\n");
    return 2;
}
