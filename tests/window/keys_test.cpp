#include <gtest/gtest.h>

#include "runtime/console/console.hpp"
#include "runtime/display/term_keys.hpp"
#include "runtime/display/window_keys.hpp"

namespace dorvan {
namespace {

TEST(WindowKeys, SameCodesAsTheTerminal) {
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
        int code;
    } cases[] = {
        {SDLK_UP, 0, K_UP},
        {SDLK_DOWN, KMOD_LCTRL, inkey::kCtrlDown},
        {SDLK_LEFT, KMOD_LCTRL, K_CTRL_LEFT},
        {SDLK_RIGHT, KMOD_LALT, inkey::kAltRight},
        {SDLK_HOME, KMOD_RCTRL, K_CTRL_HOME},
        {SDLK_END, KMOD_LCTRL, K_CTRL_END},
        {SDLK_PAGEUP, KMOD_LCTRL, K_CTRL_PGUP},
        {SDLK_PAGEDOWN, 0, K_PGDN},
        {SDLK_INSERT, 0, K_INS},
        {SDLK_DELETE, 0, K_DEL},
        {SDLK_KP_8, 0, K_UP},  // keypad without Num Lock
        {SDLK_KP_3, KMOD_LCTRL, K_CTRL_PGDN},
        {SDLK_RETURN, 0, K_ENTER},
        {SDLK_KP_ENTER, 0, K_ENTER},
        {SDLK_RETURN, KMOD_LCTRL, inkey::kCtrlEnter},
        {SDLK_ESCAPE, 0, K_ESC},
        {SDLK_BACKSPACE, 0, K_BS},
        {SDLK_BACKSPACE, KMOD_LCTRL, inkey::kCtrlBs},
        {SDLK_TAB, 0, K_TAB},
        {SDLK_TAB, KMOD_LSHIFT, K_SH_TAB},
        {SDLK_F1, 0, K_F1},
        {SDLK_F2, 0, K_F2},
        {SDLK_F10, 0, K_F10},
        {SDLK_F1, KMOD_LSHIFT, -10},
        {SDLK_F3, KMOD_LCTRL, -22},
        {SDLK_F4, KMOD_LALT, -33},
        {SDLK_F4, KMOD_LALT | KMOD_LCTRL, -33},  // Alt wins over Ctrl
        {SDLK_F11, 0, -40},
        {SDLK_F12, KMOD_LCTRL, -45},
        {SDLK_l, KMOD_LALT, 294},  // Alt+L
        {SDLK_a, KMOD_LALT, 286},
        {SDLK_z, KMOD_LALT | KMOD_CAPS, 300},
        {SDLK_s, KMOD_LCTRL, 19},  // Ctrl+S is Left
        {SDLK_d, KMOD_RCTRL, 4},
        {SDLK_c, KMOD_LCTRL, 3},
        {SDLK_1, KMOD_LALT, inkey::kAlt1},
        {SDLK_0, KMOD_LALT, inkey::kAlt1 + 9},
    };
    for (const auto& c : cases) {
        const KeyPress k = translateKey(c.sym, c.mod);
        EXPECT_EQ(k.kind, KeyPress::Kind::Code) << c.sym << " " << c.mod;
        EXPECT_EQ(k.code, c.code) << c.sym << " " << c.mod;
    }
}

TEST(WindowKeys, KeysThatTypeAreLeftToTheirText) {
    struct Case {
        SDL_Keycode sym;
        uint16_t mod;
    } cases[] = {{SDLK_a, 0},
                 {SDLK_a, KMOD_LSHIFT},
                 {SDLK_1, 0},
                 {SDLK_KP_8, KMOD_NUM},
                 {SDLK_2, KMOD_RALT},  // AltGr+2 types "@" on many layouts
                 {SDLK_q, KMOD_RALT | KMOD_LCTRL},
                 {SDLK_SPACE, 0},
                 {SDLK_LSHIFT, KMOD_LSHIFT}};
    for (const auto& c : cases)
        EXPECT_EQ(translateKey(c.sym, c.mod).kind, KeyPress::Kind::None) << c.sym << " " << c.mod;
}

TEST(WindowKeys, AltEnterIsTheFullScreenSwitch) {
    EXPECT_EQ(translateKey(SDLK_RETURN, KMOD_LALT).kind, KeyPress::Kind::FullScreen);
    EXPECT_EQ(translateKey(SDLK_KP_ENTER, KMOD_RALT).kind, KeyPress::Kind::FullScreen);
}

TEST(WindowKeys, TypedTextAsCodePageBytes) {
    const auto evs =
        translateText("a\xC3\xB1\xC2\xBF\xE2\x82\xAC\xE2\x98\xBA ");  // a ñ ¿ € ☺ blank
    ASSERT_EQ(evs.size(), 6u);
    EXPECT_EQ(evs[0].key, 'a');
    EXPECT_EQ(evs[1].key, 0xA4);
    EXPECT_EQ(evs[2].key, 0xA8);
    EXPECT_EQ(evs[3].type, InputEvent::Type::Refused);  // no byte for it
    EXPECT_EQ(evs[4].type, InputEvent::Type::Refused);  // glyph 1 is Ctrl+A's code
    EXPECT_EQ(evs[5].key, ' ');
    for (int i : {0, 1, 2, 5}) EXPECT_EQ(evs[i].type, InputEvent::Type::Key) << i;
    EXPECT_EQ(translateText("\xFF").at(0).type, InputEvent::Type::Refused);
}

}  // namespace
}  // namespace dorvan
