// Colour modes and the SGR sequences of attribute bytes.
#include <gtest/gtest.h>

#include "runtime/display/term_colors.hpp"

namespace dorvan {
namespace {

TEST(Colors, VgaColoursToXterm256) {
    // Worked out by hand from the 6x6x6 cube (0,95,135,175,215,255) and the grey ramp.
    const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                              240, 63, 83, 87, 203, 207, 227, 231};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(nearestXterm256(kVgaRgb[i]), expected[i]) << i;
}

TEST(Colors, AttributeWithBlinkOrBrightBackground) {
    EXPECT_EQ(lookOf(0x9E, true), (Look{14, 1, true}));
    EXPECT_EQ(lookOf(0x9E, false), (Look{14, 9, false}));
    EXPECT_EQ(lookOf(0x70, true), (Look{0, 7, false}));
}

TEST(Colors, SgrPerMode) {
    struct Case {
        ColorMode mode;
        uint8_t attr;
        const char* full;
    };
    const Case cases[] = {
        {ColorMode::Direct, 0x1F, "\x1b[0;38;2;255;255;255;48;2;0;0;170m"},
        {ColorMode::Xterm256, 0x1F, "\x1b[0;38;5;231;48;5;19m"},
        {ColorMode::Ansi16, 0x1F, "\x1b[0;97;44m"},
        {ColorMode::Ansi16, 0x9E, "\x1b[0;5;93;44m"},
        {ColorMode::Ansi8, 0x1E, "\x1b[0;1;33;44m"},
        {ColorMode::Mono, 0x70, "\x1b[0;7m"},
    };
    for (const auto& c : cases) {
        std::string out;
        SgrWriter(c.mode).change(out, lookOf(c.attr, true), Look{}, false);
        EXPECT_EQ(out, c.full) << static_cast<int>(c.mode);
    }
}

TEST(Colors, ChangesSendOnlyWhatDiffers) {
    SgrWriter w(ColorMode::Xterm256);
    std::string out;
    w.change(out, lookOf(0x1E, true), lookOf(0x1F, true), true);
    EXPECT_EQ(out, "\x1b[38;5;227m");
    out.clear();
    w.change(out, lookOf(0x1F, true), lookOf(0x9F, true), true);
    EXPECT_EQ(out, "\x1b[25m");
    out.clear();
    w.change(out, lookOf(0x1F, true), lookOf(0x1F, true), true);
    EXPECT_EQ(out, "");
    SgrWriter w8(ColorMode::Ansi8);
    out.clear();
    w8.change(out, lookOf(0x17, true), lookOf(0x1F, true), true);
    EXPECT_EQ(out, "\x1b[22m") << "bright white to white: only bold goes";
}

TEST(Colors, ModeChoice) {
    struct Case {
        const char *forced, *colorterm;
        bool rgb;
        int colors;
        ColorMode want;
    };
    const Case cases[] = {
        {"", "", false, 256, ColorMode::Xterm256},
        {"", "truecolor", false, 256, ColorMode::Direct},
        {"", "24bit", false, 8, ColorMode::Direct},
        {"", "", true, 256, ColorMode::Direct},
        {"", "", false, 16, ColorMode::Ansi16},
        {"", "", false, 8, ColorMode::Ansi8},
        {"", "", false, -1, ColorMode::Mono},
        {"16", "truecolor", true, 256, ColorMode::Ansi16},
        {"256", "", false, 8, ColorMode::Xterm256},
        {"direct", "", false, 8, ColorMode::Direct},
        {"bogus", "", false, 8, ColorMode::Ansi8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseColorMode(c.forced, c.colorterm, c.rgb, c.colors), c.want)
            << c.forced << "/" << c.colorterm << "/" << c.rgb << "/" << c.colors;
}

}  // namespace
}  // namespace dorvan
