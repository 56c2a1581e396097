#pragma once
// Draws frames as a VGA text screen: 80 x 25 cells of 9 x 16 pixels, the
// 16 VGA colours, blinking or bright backgrounds, the text cursor and the
// mouse pointer. Pure pixels: the window back end shows what this draws.
#include <array>
#include <cstdint>
#include <vector>

#include "runtime/display/display.hpp"
#include "runtime/display/window_font.hpp"

namespace dorvan {

constexpr int kCellW = 9;
constexpr int kCellH = 16;
constexpr int kPixW = kCols * kCellW;  // 720
constexpr int kPixH = kRows * kCellH;  // 400

// 0xRRGGBB of the 16 colours.
extern const std::array<uint32_t, 16> kVgaColours;

// Blinking text shows for the first half of each period; the cursor blinks
// twice as fast. The VGA counts 32 and 16 frames at about 60 a second.
constexpr double kBlinkPeriod = 32.0 / 60.0;
constexpr double kCursorPeriod = 16.0 / 60.0;

struct BlinkPhase {
    bool text = true;    // blinking text shown
    bool cursor = true;  // cursor shown
    bool operator==(const BlinkPhase&) const = default;
};
BlinkPhase blinkPhaseAt(double seconds);
// Seconds from t to the next change of either phase.
double nextBlinkChange(double t, bool text, bool cursor);

// The 9 pixels of a scan line of code ch (bit 8 is the leftmost): the ninth
// repeats the eighth for codes 192 to 223 and is blank for the others.
uint16_t cellRow(uint8_t ch, uint8_t bits);

class Rasterizer {
public:
    explicit Rasterizer(const VgaFont& font);

    // Draws f into pixels (kPixW x kPixH, 0xRRGGBB), only the cells that
    // look different from the last draw. Returns false when nothing changed;
    // otherwise the changed rows are rowFirst..rowLast.
    bool draw(const Frame& f, BlinkPhase phase, uint32_t* pixels, int& rowFirst, int& rowLast);
    // The pixels are lost: the next draw redraws every cell.
    void invalidate() { valid_ = false; }
    // The RGB of the 16 colours (the VGA ones unless set).
    void setColours(const std::array<uint32_t, 16>& colours) {
        colours_ = colours;
        valid_ = false;
    }
    // Whether f has anything that blinks (text, or a visible cursor).
    static bool blinks(const Frame& f, bool& text, bool& cursor);

private:
    struct Drawn {
        uint8_t ch = 0;
        uint8_t fg = 0, bg = 0;
        int cursor = 0;  // cursor shape drawn in the cell, 0 none
        std::array<uint8_t, 16> bits{};
        bool operator==(const Drawn&) const = default;
    };
    const VgaFont& font_;
    std::array<uint32_t, 16> colours_ = kVgaColours;
    std::vector<Drawn> drawn_;
    bool valid_ = false;
};

}  // namespace dorvan
