#pragma once
// TONE in the window: a square wave of the given frequency and length on the
// sound device, queued after what is still playing. Without a sound device
// tones are silent.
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
    void tone(double hz, double seconds);

private:
    uint32_t device_ = 0;
    int rate_ = 0;
};

}  // namespace dorvan
