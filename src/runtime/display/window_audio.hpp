#pragma once
// TONE in the window: a square wave of the given frequency and length on the
// sound device, queued after what is still playing. Without a sound device
// tones are silent.
#include <cmath>
#include <cstdint>
#include <vector>

namespace dorvan {

// Signed 16-bit mono samples of a square wave; the wave starts high.
std::vector<int16_t> squareWave(double hz, double seconds, int rate, int16_t amplitude);

class Speaker {
public:
    Speaker();
    ~Speaker();
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;
    bool available() const { return device_ != 0; }
    // now: the caller's clock in seconds.
    void tone(double hz, double seconds, double now);
    // While nothing sounds the device is paused, so an idle program uses no
    // processor for silence. Returns when to call again (infinity: no need).
    double settle(double now);

private:
    uint32_t device_ = 0;
    int rate_ = 0;
    double until_ = -1;  // when what was queued has played
};

}  // namespace dorvan
