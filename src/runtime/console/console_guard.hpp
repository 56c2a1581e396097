#pragma once
// Saves parts of what the console shows and puts them back when the scope
// is left normally. An exception passing through leaves everything as it
// stands (unless EVEN_ON_THROW), so the failure report shows over the
// screen where it happened.
#include <string>

namespace dorvan {

class ConsoleGuard {
public:
    enum : unsigned {
        SCREEN = 1,    // the whole screen's characters and colours
        COLOR = 2,     // the current colour string
        CURSOR = 4,    // the cursor's shape
        POSITION = 8,  // the cursor's row and column
        // Put back also when an exception passes through: for drawing that
        // must not leave its colours behind on any way out.
        EVEN_ON_THROW = 16,
    };

    explicit ConsoleGuard(unsigned what);
    ~ConsoleGuard();
    ConsoleGuard(const ConsoleGuard&) = delete;
    ConsoleGuard& operator=(const ConsoleGuard&) = delete;

private:
    unsigned what_;
    int exceptions_;
    std::string screen_;
    std::string colour_;
    int cursor_ = 0;
    int row_ = 0, col_ = 0;
};

}  // namespace dorvan
