#pragma once
// How the 16 VGA colours and the attribute byte become terminal SGR
// sequences in each colour mode a terminal may offer.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dorvan {

enum class ColorMode {
    Mono,    // no colours: reverse video and bold only
    Ansi16,  // the 8 ANSI colours plus their bright forms (90-97, 100-107)
    Ansi8,   // the 8 ANSI colours; bright foreground through bold
    Xterm256,
    Direct,  // 24-bit colour
};

struct Rgb {
    uint8_t r, g, b;
};

// The VGA palette, by colour number (0 black ... 15 bright white).
extern const std::array<Rgb, 16> kVgaRgb;

// The xterm colour (16-255) nearest to rgb; the 16 themeable ones are skipped.
int nearestXterm256(Rgb rgb);
// The ANSI colour number (0-7) of the low three bits of a VGA colour.
int vgaToAnsi(int vga);

// What an attribute byte looks like once the blink mode is applied.
struct Look {
    int fg = 7;          // 0-15
    int bg = 0;          // 0-15
    bool blink = false;  // blinking text
    bool operator==(const Look&) const = default;
};
Look lookOf(uint8_t attr, bool blinkMode);

// Builds the SGR sequences of one colour mode.
class SgrWriter {
public:
    // palette: the colours sent in direct colour and 256 colours.
    explicit SgrWriter(ColorMode mode, const std::array<Rgb, 16>* palette = &kVgaRgb);
    ColorMode mode() const { return mode_; }
    // Appends what turns the terminal from `from` to `to`; a full set when
    // `known` is false (the terminal's state is not known).
    void change(std::string& out, const Look& to, const Look& from, bool known) const;

private:
    void colour(std::string& out, bool background, int vga) const;
    ColorMode mode_;
    const std::array<Rgb, 16>* palette_;
};

// The colour mode to use: DORVAN_COLORS ("16", "256", "direct") first, then
// COLORTERM (truecolor, 24bit), the terminfo RGB flag and the number of
// colours. `forced` and `colorterm` may be empty.
ColorMode chooseColorMode(std::string_view forced, std::string_view colorterm, bool rgbFlag,
                          int maxColors);

}  // namespace dorvan
