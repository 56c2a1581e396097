#include <gtest/gtest.h>

#include <cmath>

#include "runtime/display/window_audio.hpp"

namespace dorvan {
namespace {

TEST(SquareWave, FrequencyLengthAndLevel) {
    struct Case {
        double hz, seconds;
        int rate;
    } cases[] = {
        {440, 1.0, 44100}, {125, 2 / 18.2, 48000}, {400, 3 / 18.2, 44100}, {1000, 0.5, 22050}};
    for (const auto& c : cases) {
        const auto w = squareWave(c.hz, c.seconds, c.rate, 1000);
        ASSERT_EQ(w.size(), static_cast<size_t>(std::lround(c.seconds * c.rate))) << c.hz;
        int rises = 0;
        for (size_t i = 1; i < w.size(); ++i) {
            ASSERT_TRUE(w[i] == 1000 || w[i] == -1000);
            rises += w[i - 1] < 0 && w[i] > 0;
        }
        EXPECT_EQ(w[0], 1000);
        // One rise a period.
        EXPECT_NEAR(rises, c.hz * c.seconds, 1.0) << c.hz;
    }
}

TEST(SquareWave, NoFrequencyIsSilenceOfItsLength) {
    for (double hz : {0.0, -5.0, 10.0}) {
        const auto w = squareWave(hz, 0.5, 1000, 1000);
        ASSERT_EQ(w.size(), 500u);
        for (int16_t s : w) ASSERT_EQ(s, 0);
    }
    EXPECT_TRUE(squareWave(440, 0, 44100, 1000).empty());
    EXPECT_TRUE(squareWave(440, -1, 44100, 1000).empty());
}

}  // namespace
}  // namespace dorvan
