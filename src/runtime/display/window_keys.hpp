#pragma once
// Turns the window's key presses and typed text into INKEY codes, the same
// codes the terminal back end gives for the same keys.
#include <SDL2/SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "runtime/display/display.hpp"

namespace dorvan {

// What a key press stands for.
struct KeyPress {
    enum class Kind {
        None,        // a key that types text (or nothing): the text event carries it
        Code,        // code is an INKEY code
        FullScreen,  // Alt+Enter
    };
    Kind kind = Kind::None;
    int code = 0;
};

// A key pressed with modifiers (SDL keycode and KMOD_ bits).
KeyPress translateKey(SDL_Keycode sym, uint16_t mod);
// Typed text (UTF-8) as key events, one a character; characters the
// screen's code page has no byte for are refused.
std::vector<InputEvent> translateText(std::string_view utf8);

}  // namespace dorvan
