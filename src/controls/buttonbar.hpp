#pragma once
// The button bar: a set of push buttons run as one modal control.
#include <optional>
#include <vector>

#include "controls/button.hpp"

namespace dorvan {

// The focus every button bar of the program shares: the button that had
// the focus when the last bar was left (0 after Esc).
struct ButtonBarState {
    int nLastButton = 0;
    static ButtonBarState& get();
    void reset() { nLastButton = 0; }
};

// The palette every bar uses in look 2, whatever the caller passes.
const Palette& look2ButtonPalette();

// Returns the button activated (from 1), or 0 after Esc.
int MNUBUTTON(const std::vector<ButtonRecord>& aButtons,
              const std::optional<Palette>& aColors = std::nullopt, const Block& bIdle = {});

}  // namespace dorvan
