#include "runtime/keys/key_names.hpp"

#include "runtime/keys/keys.hpp"

namespace dorvan {

namespace {

struct Named {
    int code;
    const char* name;
};

// Codes that are not a letter with Ctrl or Alt nor a function key.
constexpr Named kNamed[] = {
    {K_HOME, "Home"},
    {K_CTRL_RIGHT, "Ctrl+Right"},
    {K_PGDN, "PgDn"},
    {K_RIGHT, "Right"},
    {K_UP, "Up"},
    {K_END, "End"},
    {K_DEL, "Del"},
    {K_BS, "Backspace"},
    {K_TAB, "Tab"},
    {K_CTRL_ENTER, "Ctrl+Enter"},
    {K_ENTER, "Enter"},
    {K_PGUP, "PgUp"},
    {K_LEFT, "Left"},
    {K_INS, "Ins"},
    {K_CTRL_END, "Ctrl+End"},
    {K_DOWN, "Down"},
    {K_CTRL_LEFT, "Ctrl+Left"},
    {K_ESC, "Esc"},
    {K_F1, "F1"},
    {K_CTRL_HOME, "Ctrl+Home"},
    {K_CTRL_PGDN, "Ctrl+PgDn"},
    {K_CTRL_PGUP, "Ctrl+PgUp"},
    {K_CTRL_BS, "Ctrl+Backspace"},
    {K_SH_TAB, "Shift+Tab"},
    {K_CTRL_UP, "Ctrl+Up"},
    {K_CTRL_DOWN, "Ctrl+Down"},
    {K_CTRL_INS, "Ctrl+Ins"},
    {K_CTRL_DEL, "Ctrl+Del"},
    {K_ALT_HOME, "Alt+Home"},
    {K_ALT_UP, "Alt+Up"},
    {K_ALT_PGUP, "Alt+PgUp"},
    {K_ALT_LEFT, "Alt+Left"},
    {K_ALT_RIGHT, "Alt+Right"},
    {K_ALT_END, "Alt+End"},
    {K_ALT_DOWN, "Alt+Down"},
    {K_ALT_PGDN, "Alt+PgDn"},
    {K_ALT_INS, "Alt+Ins"},
    {K_ALT_DEL, "Alt+Del"},
};

std::string plainName(int nKey) {
    for (const Named& n : kNamed)
        if (n.code == nKey) return n.name;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (altLetterCode(c) == nKey) return std::string("Alt+") + c;
    for (char c = '0'; c <= '9'; ++c)
        if (altDigitCode(c) == nKey) return std::string("Alt+") + c;
    static constexpr const char* kMods[4] = {"", "Shift+", "Ctrl+", "Alt+"};
    for (int m = 0; m < 4; ++m)
        for (int f = 1; f <= 12; ++f)
            if (functionKeyCode(f, m == 1, m == 2, m == 3) == nKey)
                return kMods[m] + std::string("F") + std::to_string(f);
    return "";
}

}  // namespace

std::string keyName(int nKey) {
    std::string name = plainName(nKey);
    // Ctrl+letters share their codes with the cursor keys.
    if (nKey >= K_CTRL_A && nKey <= K_CTRL_Z) {
        std::string ctrl = std::string("Ctrl+") + static_cast<char>('A' + nKey - K_CTRL_A);
        return name.empty() ? ctrl : name + " (" + ctrl + ")";
    }
    if (!name.empty()) return name;
    if (nKey == 0) return "no key";
    if (nKey > 32 && nKey < 127) return std::string("'") + static_cast<char>(nKey) + "'";
    if (nKey == 32) return "Space";
    return "code " + std::to_string(nKey);
}

}  // namespace dorvan
