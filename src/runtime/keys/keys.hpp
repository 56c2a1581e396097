#pragma once
// INKEY key codes: the one thing every layer shares, from the display back
// ends that produce them up to the features that read them.
#include <array>

namespace dorvan {

// The codes read best in rows.
// clang-format off
enum : int {
    // Ctrl+letters are the control characters; several double as cursor keys.
    K_CTRL_A = 1, K_CTRL_B, K_CTRL_C, K_CTRL_D, K_CTRL_E, K_CTRL_F, K_CTRL_G, K_CTRL_H,
    K_CTRL_I, K_CTRL_J, K_CTRL_K, K_CTRL_L, K_CTRL_M, K_CTRL_N, K_CTRL_O, K_CTRL_P,
    K_CTRL_Q, K_CTRL_R, K_CTRL_S, K_CTRL_T, K_CTRL_U, K_CTRL_V, K_CTRL_W, K_CTRL_X,
    K_CTRL_Y, K_CTRL_Z,

    K_HOME = 1, K_CTRL_RIGHT = 2, K_PGDN = 3, K_RIGHT = 4, K_UP = 5, K_END = 6,
    K_DEL = 7, K_BS = 8, K_TAB = 9, K_CTRL_ENTER = 10, K_ENTER = 13, K_PGUP = 18,
    K_LEFT = 19, K_INS = 22, K_CTRL_END = 23, K_DOWN = 24, K_CTRL_LEFT = 26, K_ESC = 27,
    K_CTRL_HOME = 29, K_CTRL_PGDN = 30, K_CTRL_PGUP = 31, K_CTRL_BS = 127, K_SH_TAB = 271,

    K_CTRL_UP = 397, K_CTRL_DOWN = 401, K_CTRL_INS = 402, K_CTRL_DEL = 403,
    K_ALT_HOME = 407, K_ALT_UP = 408, K_ALT_PGUP = 409, K_ALT_LEFT = 411, K_ALT_RIGHT = 413,
    K_ALT_END = 415, K_ALT_DOWN = 416, K_ALT_PGDN = 417, K_ALT_INS = 418, K_ALT_DEL = 419,

    // Alt+letter: 256 plus the PC keyboard's scan code of the letter.
    K_ALT_Q = 272, K_ALT_W, K_ALT_E, K_ALT_R, K_ALT_T, K_ALT_Y, K_ALT_U, K_ALT_I, K_ALT_O,
    K_ALT_P,
    K_ALT_A = 286, K_ALT_S, K_ALT_D, K_ALT_F, K_ALT_G, K_ALT_H, K_ALT_J, K_ALT_K, K_ALT_L,
    K_ALT_Z = 300, K_ALT_X, K_ALT_C, K_ALT_V, K_ALT_B, K_ALT_N, K_ALT_M,
    K_ALT_1 = 376, K_ALT_2, K_ALT_3, K_ALT_4, K_ALT_5, K_ALT_6, K_ALT_7, K_ALT_8, K_ALT_9,
    K_ALT_0,

    // F1 is 28; F2..F10 count down from -1, each modifier ten further on.
    K_F1 = 28, K_F2 = -1, K_F3 = -2, K_F4 = -3, K_F5 = -4, K_F6 = -5, K_F7 = -6, K_F8 = -7,
    K_F9 = -8, K_F10 = -9,
    K_SH_F1 = -10, K_SH_F2 = -11, K_SH_F3 = -12, K_SH_F4 = -13, K_SH_F5 = -14,
    K_SH_F6 = -15, K_SH_F7 = -16, K_SH_F8 = -17, K_SH_F9 = -18, K_SH_F10 = -19,
    K_CTRL_F1 = -20, K_CTRL_F2 = -21, K_CTRL_F3 = -22, K_CTRL_F4 = -23, K_CTRL_F5 = -24,
    K_CTRL_F6 = -25, K_CTRL_F7 = -26, K_CTRL_F8 = -27, K_CTRL_F9 = -28, K_CTRL_F10 = -29,
    K_ALT_F1 = -30, K_ALT_F2 = -31, K_ALT_F3 = -32, K_ALT_F4 = -33, K_ALT_F5 = -34,
    K_ALT_F6 = -35, K_ALT_F7 = -36, K_ALT_F8 = -37, K_ALT_F9 = -38, K_ALT_F10 = -39,
    K_F11 = -40, K_F12 = -41, K_SH_F11 = -42, K_SH_F12 = -43,
    K_CTRL_F11 = -44, K_CTRL_F12 = -45, K_ALT_F11 = -46, K_ALT_F12 = -47,
};
// clang-format on

// Alt+A .. Alt+Z in the order of the alphabet.
inline constexpr std::array<int, 26> kAltLetterCodes = {
    K_ALT_A, K_ALT_B, K_ALT_C, K_ALT_D, K_ALT_E, K_ALT_F, K_ALT_G, K_ALT_H, K_ALT_I,
    K_ALT_J, K_ALT_K, K_ALT_L, K_ALT_M, K_ALT_N, K_ALT_O, K_ALT_P, K_ALT_Q, K_ALT_R,
    K_ALT_S, K_ALT_T, K_ALT_U, K_ALT_V, K_ALT_W, K_ALT_X, K_ALT_Y, K_ALT_Z};

// The Alt+letter code of an ASCII letter (either case), 0 for others.
constexpr int altLetterCode(char c) {
    if (c >= 'a' && c <= 'z') return kAltLetterCodes[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kAltLetterCodes[c - 'A'];
    return 0;
}

// The Alt+digit code of '0' .. '9'.
constexpr int altDigitCode(char c) {
    return c == '0' ? K_ALT_0 : K_ALT_1 + (c - '1');
}

// Function key n (1-12) with modifiers; Alt wins over Ctrl, Ctrl over Shift.
// 0 for other numbers.
constexpr int functionKeyCode(int n, bool shift, bool ctrl, bool alt) {
    if (n == 11 || n == 12) {
        const int first = alt ? K_ALT_F11 : ctrl ? K_CTRL_F11 : shift ? K_SH_F11 : K_F11;
        return first - (n - 11);
    }
    if (n < 1 || n > 10) return 0;
    if (alt) return K_ALT_F1 - (n - 1);
    if (ctrl) return K_CTRL_F1 - (n - 1);
    if (shift) return K_SH_F1 - (n - 1);
    return n == 1 ? K_F1 : K_F2 - (n - 2);
}

}  // namespace dorvan
