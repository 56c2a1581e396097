#pragma once
// What the console answers through while no back end is attached (tools,
// the command line, table tests): shows nothing and receives nothing. Its
// clock is virtual, so a timed wait ends at once; a wait for input that can
// never come is a failure, not a hang.
#include "runtime/display/display.hpp"

namespace dorvan {

class NullDisplay : public Display {
public:
    void present(const Frame&) override {}
    bool waitEvent(InputEvent& ev, double timeoutSecs) override;
    double nextSecond() override { return now_ + 1; }
    bool isVGA() const override { return true; }
    bool hasMouse() const override { return false; }
    void tone(double, double) override {}
    double monotonic() override { return now_; }
    WallTime wallNow() override;

private:
    double now_ = 0;
};

}  // namespace dorvan
