#pragma once
// Push buttons in their three drawings (at rest, focused, pressed) for the
// four looks, and the button record of a button bar.
#include <optional>
#include <string>
#include <vector>

#include "runtime/console/console.hpp"

namespace dorvan {

// One button of a bar: the cell of its first visible character, its label
// with the hot-key marker, and the text for the message line (or none).
struct ButtonRecord {
    int row = 0;
    int col = 0;
    std::string label;
    std::optional<std::string> message;
};

// Entries: 1 text at rest, 2 bevel background (after its "/"), 3 hot
// character at rest, 4 focused and pressed text, 5 their hot character.
const Palette& defaultButtonPalette();
// aColors, or the default palette when none is given.
Palette buttonPalette(const std::optional<Palette>& aColors);

void BUTTON(int nRow, int nCol, const std::string& cLabel,
            const std::optional<Palette>& aColors = std::nullopt);
void TEXTBUTTON(int nRow, int nCol, const std::string& cLabel,
                const std::optional<Palette>& aColors = std::nullopt);
// Shows the button pressed for 0.35 seconds (a key ends it and is lost),
// then at rest.
void PUSHBUTTON(int nRow, int nCol, const std::string& cLabel,
                const std::optional<Palette>& aColors = std::nullopt);
void SHOWMENUBU(const std::vector<ButtonRecord>& aButtons,
                const std::optional<Palette>& aColors = std::nullopt);

}  // namespace dorvan
