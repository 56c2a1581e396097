#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"
#include "runtime/console/console.hpp"

namespace dorvan {
namespace {

struct ColourCase {
    const char* colours;
    int pair;
    int attr;
};

TEST(ColourSpec, ParsesEveryFormTheProgramUses) {
    const ColourCase cases[] = {
        {"W+/B", 0, 0x1F},  {"N/W,W+/N", 0, 0x70}, {"N/W,W+/N", 1, 0x0F}, {"W+/B, W+/N", 1, 0x0F},
        {"W+*/W", 0, 0xFF}, {"N/W*", 0, 0xF0},     {"GR+/R", 0, 0x4E},    {"N/W+", 0, 0x78},
        {"BG+/N", 0, 0x0B}, {"W+/RB", 0, 0x5F},    {"R/W", 0, 0x74},      {"gr+/r", 0, 0x4E},
        {"W", 0, 0x07},     {"/B", 0, 0x10},       {"", 0, 0x33},         {",W+/N", 0, 0x33},
        {",W+/N", 1, 0x0F}, {"N/W", 3, 0x33},
    };
    for (const auto& c : cases)
        EXPECT_EQ(COLORATTR(c.colours, c.pair, 0x33), c.attr) << c.colours << " pair " << c.pair;
}

class ColourState : public HeadlessTest {};

TEST_F(ColourState, SetColorReturnsPreviousAndEmptyPairsKeepTheirColour) {
    SETCOLOR("W+/B,GR+/R");
    std::string before = SETCOLOR(",N/W");
    EXPECT_EQ(CURRENTATTR(0), 0x1F);
    EXPECT_EQ(CURRENTATTR(1), 0x70);
    SETCOLOR(before);
    EXPECT_EQ(CURRENTATTR(1), 0x4E);
    DEVPOS(3, 4);
    DEVOUT("ab");
    DEVOUT("c", "W+/R");
    EXPECT_EQ(cell(3, 4).attr, 0x1F);
    EXPECT_EQ(cell(3, 6).attr, 0x4F);
    EXPECT_EQ(COL(), 7);
}

TEST_F(ColourState, BlinkBitIsKeptAndOnlyItsMeaningChanges) {
    DEVPOS(0, 0);
    DEVOUT("x", "N/W*");
    EXPECT_TRUE(SETBLINK(false));
    hd->check([](const Frame& f) {
        EXPECT_FALSE(f.blink);
        EXPECT_EQ(f.screen->at(0, 0).attr, 0xF0);
    });
    INKEY(1.0);
    EXPECT_FALSE(SETBLINK(true));
}

}  // namespace
}  // namespace dorvan
