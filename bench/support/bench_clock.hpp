#pragma once
// Wall and processor time for the benchmarks.
#include <sys/resource.h>

#include <chrono>

namespace dorvan::bench {

using Clock = std::chrono::steady_clock;

// User and system time this process has used.
inline double cpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto sec = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return sec(ru.ru_utime) + sec(ru.ru_stime);
}

inline double since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

}  // namespace dorvan::bench
