#pragma once
// Table text written to a stream instead of the screen: each byte as the
// character the screen shows for it, in the character set of the locale,
// and colours as terminal colour sequences when the stream is a terminal.
#include <array>
#include <string>
#include <string_view>

namespace dorvan {

class TextOut {
public:
    // The locale's character set (LC_CTYPE must be set from the
    // environment first); colours only when asked.
    explicit TextOut(bool lColours);
    bool colours() const { return colours_; }
    // Code page bytes in the output's character set.
    std::string text(std::string_view cBytes) const;
    // What turns the terminal to an attribute; "" without colours.
    std::string colour(int nAttr) const;
    // Back to the terminal's own colours; "" without colours.
    std::string plain() const;

private:
    bool colours_;
    std::array<std::string, 256> glyphs_;
};

}  // namespace dorvan
