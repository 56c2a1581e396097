#pragma once
// The control sequences terminals send for keys, as data: which final
// character of a CSI or SS3 sequence, or which number before a '~', names
// which key. The decoder looks them up; a new terminal's form is a new row.
#include "runtime/keys/keys.hpp"

namespace dorvan::termseq {

enum Nav { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kNavCount };

// Plain, Ctrl and Alt codes of the cursor block.
inline constexpr int kNavCodes[kNavCount][3] = {
    {K_UP, K_CTRL_UP, K_ALT_UP},       {K_DOWN, K_CTRL_DOWN, K_ALT_DOWN},
    {K_LEFT, K_CTRL_LEFT, K_ALT_LEFT}, {K_RIGHT, K_CTRL_RIGHT, K_ALT_RIGHT},
    {K_HOME, K_CTRL_HOME, K_ALT_HOME}, {K_END, K_CTRL_END, K_ALT_END},
    {K_PGUP, K_CTRL_PGUP, K_ALT_PGUP}, {K_PGDN, K_CTRL_PGDN, K_ALT_PGDN},
    {K_INS, K_CTRL_INS, K_ALT_INS},    {K_DEL, K_CTRL_DEL, K_ALT_DEL},
};

// What a sequence stands for: a cursor key or a function key, both taking
// the sequence's modifiers, or one code whatever the modifiers.
struct Target {
    enum Kind { Cursor, Function, Fixed } kind;
    int value;  // a Nav, a function key number (1-12) or an INKEY code
};
constexpr Target cursor(Nav n) {
    return {Target::Cursor, n};
}
constexpr Target function(int n) {
    return {Target::Function, n};
}
constexpr Target fixed(int code) {
    return {Target::Fixed, code};
}

struct FinalKey {
    char final;
    Target target;
    const char* name;
};

// ESC [ params final.
inline constexpr FinalKey kCsiFinals[] = {
    {'A', cursor(kUp), "cursor up"},
    {'B', cursor(kDown), "cursor down"},
    {'C', cursor(kRight), "cursor right"},
    {'D', cursor(kLeft), "cursor left"},
    {'H', cursor(kHome), "home"},
    {'F', cursor(kEnd), "end"},
    {'P', function(1), "F1, modified"},
    {'Q', function(2), "F2, modified"},
    {'R', function(3), "F3, modified"},
    {'S', function(4), "F4, modified"},
    {'a', fixed(K_UP), "rxvt Shift+Up"},
    {'b', fixed(K_DOWN), "rxvt Shift+Down"},
    {'c', fixed(K_RIGHT), "rxvt Shift+Right"},
    {'d', fixed(K_LEFT), "rxvt Shift+Left"},
    {'Z', fixed(K_SH_TAB), "back tab"},
};

// ESC O [modifier] final.
inline constexpr FinalKey kSs3Finals[] = {
    {'A', cursor(kUp), "application cursor up"},
    {'B', cursor(kDown), "application cursor down"},
    {'C', cursor(kRight), "application cursor right"},
    {'D', cursor(kLeft), "application cursor left"},
    {'H', cursor(kHome), "application home"},
    {'F', cursor(kEnd), "application end"},
    {'P', function(1), "F1"},
    {'Q', function(2), "F2"},
    {'R', function(3), "F3"},
    {'S', function(4), "F4"},
    {'a', fixed(K_CTRL_UP), "rxvt Ctrl+Up"},
    {'b', fixed(K_CTRL_DOWN), "rxvt Ctrl+Down"},
    {'c', fixed(K_CTRL_RIGHT), "rxvt Ctrl+Right"},
    {'d', fixed(K_CTRL_LEFT), "rxvt Ctrl+Left"},
    {'M', fixed(K_ENTER), "keypad Enter"},
};

struct TildeKey {
    int number;
    Target target;
    const char* name;
};

// ESC [ number [; modifier] ~ (and rxvt's ^ $ @ endings).
inline constexpr TildeKey kTildeCodes[] = {
    {1, cursor(kHome), "home (find)"}, {7, cursor(kHome), "rxvt home"},
    {4, cursor(kEnd), "end (select)"}, {8, cursor(kEnd), "rxvt end"},
    {2, cursor(kIns), "insert"},       {3, cursor(kDel), "delete"},
    {5, cursor(kPgUp), "page up"},     {6, cursor(kPgDn), "page down"},
    {11, function(1), "F1"},           {12, function(2), "F2"},
    {13, function(3), "F3"},           {14, function(4), "F4"},
    {15, function(5), "F5"},           {17, function(6), "F6"},
    {18, function(7), "F7"},           {19, function(8), "F8"},
    {20, function(9), "F9"},           {21, function(10), "F10"},
    {23, function(11), "F11"},         {24, function(12), "F12"},
};

// The endings of the '~' family and the modifiers rxvt folds into them.
struct TildeEnding {
    char final;
    bool ctrl, shift;
};
inline constexpr TildeEnding kTildeEndings[] = {
    {'~', false, false}, {'^', true, false}, {'$', false, true}, {'@', true, true}};

// modifyOtherKeys: ESC [ 27 ; modifier ; character ~.
inline constexpr int kModifyOtherKeys = 27;
// CSI u: ESC [ character ; modifier u.
inline constexpr char kCsiU = 'u';

}  // namespace dorvan::termseq
