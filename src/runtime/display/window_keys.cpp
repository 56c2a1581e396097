#include "runtime/display/window_keys.hpp"

#include "runtime/codepage/codepage.hpp"
#include "runtime/keys/keys.hpp"

namespace dorvan {

namespace {

// Plain, Ctrl and Alt codes of the cursor block.
struct Nav {
    SDL_Keycode sym, keypad;
    int plain, ctrl, alt;
};
constexpr Nav kNav[] = {
    {SDLK_UP, SDLK_KP_8, K_UP, K_CTRL_UP, K_ALT_UP},
    {SDLK_DOWN, SDLK_KP_2, K_DOWN, K_CTRL_DOWN, K_ALT_DOWN},
    {SDLK_LEFT, SDLK_KP_4, K_LEFT, K_CTRL_LEFT, K_ALT_LEFT},
    {SDLK_RIGHT, SDLK_KP_6, K_RIGHT, K_CTRL_RIGHT, K_ALT_RIGHT},
    {SDLK_HOME, SDLK_KP_7, K_HOME, K_CTRL_HOME, K_ALT_HOME},
    {SDLK_END, SDLK_KP_1, K_END, K_CTRL_END, K_ALT_END},
    {SDLK_PAGEUP, SDLK_KP_9, K_PGUP, K_CTRL_PGUP, K_ALT_PGUP},
    {SDLK_PAGEDOWN, SDLK_KP_3, K_PGDN, K_CTRL_PGDN, K_ALT_PGDN},
    {SDLK_INSERT, SDLK_KP_0, K_INS, K_CTRL_INS, K_ALT_INS},
    {SDLK_DELETE, SDLK_KP_PERIOD, K_DEL, K_CTRL_DEL, K_ALT_DEL},
};

KeyPress code(int c) {
    return KeyPress{KeyPress::Kind::Code, c};
}

}  // namespace

KeyPress translateKey(SDL_Keycode sym, uint16_t mod) {
    const bool shift = mod & KMOD_SHIFT;
    const bool ctrl = mod & KMOD_CTRL;
    // The right Alt is AltGr on most layouts: it types characters, so only
    // the left one makes Alt+letter; both do for keys that type nothing.
    const bool altKey = mod & KMOD_ALT;
    const bool leftAlt = mod & KMOD_LALT;
    const bool numLock = mod & KMOD_NUM;

    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
        if (altKey) return KeyPress{KeyPress::Kind::FullScreen, 0};
        return code(ctrl ? K_CTRL_ENTER : K_ENTER);
    }
    for (const Nav& n : kNav) {
        if (sym == n.sym || (sym == n.keypad && !numLock)) {
            return code(altKey ? n.alt : ctrl ? n.ctrl : n.plain);
        }
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return code(functionKeyCode(static_cast<int>(sym - SDLK_F1) + 1, shift, ctrl, altKey));
    switch (sym) {
        case SDLK_ESCAPE:
            return code(K_ESC);
        case SDLK_BACKSPACE:
            return code(ctrl ? K_CTRL_BS : K_BS);
        case SDLK_TAB:
            return code(shift ? K_SH_TAB : K_TAB);
        default:
            break;
    }
    if (sym >= SDLK_a && sym <= SDLK_z) {
        const char c = static_cast<char>('a' + (sym - SDLK_a));
        if (leftAlt) return code(altLetterCode(c));
        if (ctrl && !(mod & KMOD_RALT)) return code(c - 'a' + 1);
    }
    if (sym >= SDLK_0 && sym <= SDLK_9 && leftAlt)
        return code(altDigitCode(static_cast<char>('0' + (sym - SDLK_0))));
    return KeyPress{};
}

std::vector<InputEvent> translateText(std::string_view utf8) {
    std::vector<InputEvent> out;
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        const size_t before = i;
        InputEvent ev;
        if (!decodeUtf8(utf8, i, c) || i == before) {
            i = before + 1;
            ev.type = InputEvent::Type::Refused;
            out.push_back(ev);
            continue;
        }
        // The glyphs of 1-31 and 127 share their codes with control keys.
        auto b = unicodeToCp437(c);
        if (b && *b >= 32 && *b != 127) {
            ev.type = InputEvent::Type::Key;
            ev.key = *b;
        } else {
            ev.type = InputEvent::Type::Refused;
        }
        out.push_back(ev);
    }
    return out;
}

}  // namespace dorvan
