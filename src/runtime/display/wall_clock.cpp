#include "runtime/display/wall_clock.hpp"

#include <algorithm>
#include <ctime>

namespace dorvan {

WallTime localWallTime() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // A leap second reads as the last ordinary one.
    return WallTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour,        tm.tm_min,     std::min(tm.tm_sec, 59)};
}

double untilNextWallSecond() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return (1e9 - static_cast<double>(ts.tv_nsec)) / 1e9 + 0.001;
}

}  // namespace dorvan
