#include "runtime/display/window_keys.hpp"

#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "runtime/display/term_keys.hpp"

namespace dorvan {

namespace {

// Plain, Ctrl and Alt codes of the cursor block.
struct Nav {
    SDL_Keycode sym, keypad;
    int plain, ctrl, alt;
};
constexpr Nav kNav[] = {
    {SDLK_UP, SDLK_KP_8, K_UP, inkey::kCtrlUp, inkey::kAltUp},
    {SDLK_DOWN, SDLK_KP_2, K_DOWN, inkey::kCtrlDown, inkey::kAltDown},
    {SDLK_LEFT, SDLK_KP_4, K_LEFT, K_CTRL_LEFT, inkey::kAltLeft},
    {SDLK_RIGHT, SDLK_KP_6, K_RIGHT, K_CTRL_RIGHT, inkey::kAltRight},
    {SDLK_HOME, SDLK_KP_7, K_HOME, K_CTRL_HOME, inkey::kAltHome},
    {SDLK_END, SDLK_KP_1, K_END, K_CTRL_END, inkey::kAltEnd},
    {SDLK_PAGEUP, SDLK_KP_9, K_PGUP, K_CTRL_PGUP, inkey::kAltPgUp},
    {SDLK_PAGEDOWN, SDLK_KP_3, K_PGDN, K_CTRL_PGDN, inkey::kAltPgDn},
    {SDLK_INSERT, SDLK_KP_0, K_INS, inkey::kCtrlIns, inkey::kAltIns},
    {SDLK_DELETE, SDLK_KP_PERIOD, K_DEL, inkey::kCtrlDel, inkey::kAltDel},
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
        return code(ctrl ? inkey::kCtrlEnter : K_ENTER);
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
            return code(ctrl ? inkey::kCtrlBs : K_BS);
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
        return code(sym == SDLK_0 ? inkey::kAlt1 + 9
                                  : inkey::kAlt1 + static_cast<int>(sym - SDLK_1));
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
