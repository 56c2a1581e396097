// The key decoder on the byte sequences terminals send.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../support/printers.hpp"
#include "runtime/console/console.hpp"
#include "runtime/display/term_keys.hpp"

namespace dorvan {
namespace {

std::vector<InputEvent> decodeAll(KeyDecoder& d, std::string_view bytes, bool flush = true) {
    d.feed(bytes);
    if (flush) d.flush();
    std::vector<InputEvent> out;
    InputEvent ev;
    while (d.next(ev)) out.push_back(ev);
    return out;
}

// Stands for a refused character among the keys.
constexpr int kRefused = -1000;

std::vector<int> keysOf(std::string_view bytes, KeyDecoder::Options o = {}) {
    KeyDecoder d(std::move(o));
    std::vector<int> keys;
    for (const auto& ev : decodeAll(d, bytes)) {
        if (ev.type == InputEvent::Type::Key) keys.push_back(ev.key);
        if (ev.type == InputEvent::Type::Refused) keys.push_back(kRefused);
    }
    return keys;
}

struct Case {
    const char* bytes;
    std::vector<int> keys;
};

TEST(Keys, SequencesBecomeInkeyCodes) {
    const Case cases[] = {
        // cursor block, CSI and SS3 forms
        {"\x1b[A", {K_UP}},
        {"\x1b[B", {K_DOWN}},
        {"\x1b[C", {K_RIGHT}},
        {"\x1b[D", {K_LEFT}},
        {"\x1bOA", {K_UP}},
        {"\x1bOD", {K_LEFT}},
        {"\x1b[H", {K_HOME}},
        {"\x1b[F", {K_END}},
        {"\x1bOH", {K_HOME}},
        {"\x1bOF", {K_END}},
        {"\x1b[1~", {K_HOME}},
        {"\x1b[7~", {K_HOME}},
        {"\x1b[4~", {K_END}},
        {"\x1b[8~", {K_END}},
        {"\x1b[2~", {K_INS}},
        {"\x1b[3~", {K_DEL}},
        {"\x1b[5~", {K_PGUP}},
        {"\x1b[6~", {K_PGDN}},
        // Ctrl and Alt on the cursor block
        {"\x1b[1;5D", {K_CTRL_LEFT}},
        {"\x1b[1;5C", {K_CTRL_RIGHT}},
        {"\x1b[1;5H", {K_CTRL_HOME}},
        {"\x1b[1;5F", {K_CTRL_END}},
        {"\x1b[5;5~", {K_CTRL_PGUP}},
        {"\x1b[6;5~", {K_CTRL_PGDN}},
        {"\x1b[1;5A", {K_CTRL_UP}},
        {"\x1b[1;3A", {K_ALT_UP}},
        {"\x1b[1;2A", {K_UP}},
        {"\x1b[3;5~", {K_CTRL_DEL}},
        {"\x1bOd", {K_CTRL_LEFT}},
        {"\x1b[7^", {K_CTRL_HOME}},
        {"\x1b[8^", {K_CTRL_END}},
        // function keys and modifiers
        {"\x1bOP", {K_F1}},
        {"\x1bOQ", {K_F2}},
        {"\x1bOS", {K_F4}},
        {"\x1b[15~", {K_F5}},
        {"\x1b[21~", {K_F10}},
        {"\x1b[23~", {K_F11}},
        {"\x1b[24~", {K_F12}},
        {"\x1b[11~", {K_F1}},
        {"\x1b[[A", {K_F1}},
        {"\x1b[[E", {K_F5}},
        {"\x1b[1;2P", {K_SH_F1}},
        {"\x1b[1;5P", {K_CTRL_F1}},
        {"\x1b[1;3P", {K_ALT_F1}},
        {"\x1b[21;2~", {K_SH_F10}},
        {"\x1b[21;5~", {K_CTRL_F10}},
        {"\x1b[21;3~", {K_ALT_F10}},
        {"\x1b[15;7~", {K_ALT_F5}},
        {"\x1b[24;5~", {K_CTRL_F12}},
        {"\x1bO2Q", {K_SH_F2}},
        {"\x1b[Z", {K_SH_TAB}},
        // Alt+letter, Alt+digit by Esc prefix
        {"\x1b"
         "a",
         {K_ALT_A}},
        {"\x1bL", {K_ALT_L}},
        {"\x1bz", {K_ALT_Z}},
        {"\x1b"
         "1",
         {K_ALT_1}},
        {"\x1b"
         "0",
         {K_ALT_0}},
        {"\x1b-", {'-'}},
        // control keys come through raw
        {"\x13\x11\x03\x1a", {K_CTRL_S, K_CTRL_Q, K_CTRL_C, K_CTRL_Z}},
        {"\r", {K_ENTER}},
        {"\t", {K_TAB}},
        {"\x7f", {K_BS}},
        {"\x08", {K_BS}},
        {"\n", {K_CTRL_ENTER}},
        // modifyOtherKeys and CSI u
        {"\x1b[27;3;108~", {K_ALT_L}},
        {"\x1b[108;5u", {K_CTRL_L}},
        // Esc alone, Esc twice, Esc before a key
        {"\x1b", {K_ESC}},
        {"\x1b\x1b", {K_ESC, K_ESC}},
        {"\x1b\r", {K_ESC, K_ENTER}},
        {"\x1b\x1b[A", {K_ESC, K_UP}},
        // text: UTF-8 to the code page 437 byte
        {"ñÑ¿¡º", {164, 165, 168, 173, 167}},
        {"≡░", {240, 176}},
        {"€", {kRefused}},
        {"Á", {kRefused}},
        // glyphs of the control codes would arrive as keys (Esc, Down, Home)
        {"←↓☺⌂", {kRefused, kRefused, kRefused, kRefused}},
        {"ab", {'a', 'b'}},
        // sequences that are no keys leave nothing behind
        {"\x1b[?1;2c", {}},
        {"\x1b[I", {}},
        {"\x1b[200~x", {'x'}},
    };
    for (const auto& c : cases) {
        const std::vector<int> got = keysOf(c.bytes);
        EXPECT_EQ(got, c.keys) << "bytes: " << c.bytes + 1 << "\ngot: " << keyNames(got)
                               << "\nwanted: " << keyNames(c.keys);
    }
}

TEST(Keys, SplitSequencesWaitForTheirRest) {
    KeyDecoder d;
    EXPECT_TRUE(decodeAll(d, "\x1b", false).empty());
    EXPECT_TRUE(d.pendingLoneEsc());
    EXPECT_TRUE(decodeAll(d, "[1;", false).empty());
    EXPECT_TRUE(d.pending());
    auto evs = decodeAll(d, "5D", false);
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_EQ(evs[0].key, K_CTRL_LEFT);
    EXPECT_FALSE(d.pending());
    // A UTF-8 character split between reads.
    EXPECT_TRUE(decodeAll(d, "\xc3", false).empty());
    evs = decodeAll(d, "\xb1", false);
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_EQ(evs[0].key, 164);
}

TEST(Keys, TimeOutTakesWhatIsThere) {
    EXPECT_EQ(keysOf("\x1b["), std::vector<int>{'['});      // Alt+[
    EXPECT_EQ(keysOf("\x1bO"), std::vector<int>{K_ALT_O});  // Alt+O
    EXPECT_EQ(keysOf("\x1b[1;5"), std::vector<int>{});      // a cut sequence is dropped
    EXPECT_EQ(keysOf("\xc3"), std::vector<int>{K_ALT_C});   // a lone lead byte: meta C
}

TEST(Keys, MetaBitAndSingleByteSets) {
    KeyDecoder::Options ascii;
    ascii.utf8 = false;  // nothing above 127 is a character: the high bit is Alt
    EXPECT_EQ(keysOf("\xe1\xcc", ascii), (std::vector<int>{K_ALT_A, K_ALT_L}));
    KeyDecoder::Options latin1;
    latin1.utf8 = false;
    for (int b = 0xa0; b < 0x100; ++b) latin1.singleByte[b] = static_cast<char32_t>(b);
    EXPECT_EQ(keysOf("\xf1\xbf\xa4", latin1), (std::vector<int>{164, 168, kRefused}));
    KeyDecoder::Options glyphSet;
    glyphSet.utf8 = false;
    glyphSet.singleByte[0xb6] = 0x00B6;  // pilcrow: code 20 in 437
    EXPECT_EQ(keysOf("\xb6", glyphSet), std::vector<int>{kRefused});
    // In UTF-8 a byte that starts no character is a meta key too.
    EXPECT_EQ(keysOf("\xe1x"), (std::vector<int>{K_ALT_A, 'x'}));
}

TEST(Keys, TerminfoSequencesComeFirst) {
    std::map<std::string, std::string> caps = {
        {"kf1", "\x1b[[A"},     {"kf13", "\x1b[25~"}, {"kcuu1", "\x1bOA"},
        {"kLFT5", "\x1b[1;5D"}, {"khome", "\x1b[1~"}, {"kbs", "\x7f"},
    };
    KeyDecoder::Options o;
    o.sequences = terminfoKeys([&](const char* n) -> const char* {
        auto it = caps.find(n);
        return it == caps.end() ? nullptr : it->second.c_str();
    });
    // kf13 is Shift+F1 here although xterm would read CSI 25~ otherwise.
    EXPECT_EQ(keysOf("\x1b[25~\x1b[[A\x1bOA\x1b[1;5D", o),
              (std::vector<int>{K_SH_F1, K_F1, K_UP, K_CTRL_LEFT}));
}

TEST(Keys, FunctionKeyCodes) {
    EXPECT_EQ(functionKeyCode(1, false, false, false), 28);
    EXPECT_EQ(functionKeyCode(2, false, false, false), -1);
    EXPECT_EQ(functionKeyCode(10, false, false, false), -9);
    EXPECT_EQ(functionKeyCode(1, true, false, false), -10);
    EXPECT_EQ(functionKeyCode(10, true, false, false), -19);
    EXPECT_EQ(functionKeyCode(1, false, true, false), -20);
    EXPECT_EQ(functionKeyCode(10, true, true, true), -39);
    EXPECT_EQ(functionKeyCode(12, false, false, true), -47);
}

TEST(Keys, AltLettersFollowTheTable) {
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const int codes[] = {286, 304, 302, 288, 274, 289, 290, 291, 279, 292, 293, 294, 306,
                         305, 280, 281, 272, 275, 287, 276, 278, 303, 273, 301, 277, 300};
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(altLetterCode(letters[i]), codes[i]);
        EXPECT_EQ(altLetterCode(static_cast<char>(letters[i] + 32)), codes[i]);
    }
    EXPECT_EQ(altLetterCode('1'), 0);
}

struct MouseCase {
    const char* bytes;
    int row, col, buttons;
    bool leftPress;
    int wheel = 0;
};

TEST(Keys, MouseReportsTrackPointerAndButtons) {
    KeyDecoder d;
    const MouseCase steps[] = {
        {"\x1b[<35;10;5M", 4, 9, 0, false},   // motion, no button
        {"\x1b[<0;11;5M", 4, 10, 1, true},    // left press
        {"\x1b[<32;12;6M", 5, 11, 1, false},  // drag
        {"\x1b[<2;12;6M", 5, 11, 3, false},   // right press while left is down
        {"\x1b[<0;12;6m", 5, 11, 2, false},   // left release
        {"\x1b[<2;12;6m", 5, 11, 0, false},   // right release
        {"\x1b[<1;1;1M", 0, 0, 4, false},     // middle press
        {"\x1b[<1;1;1m", 0, 0, 0, false},
        {"\x1b[<64;200;90M", 89, 199, 0, false, -1},  // wheel up, in the terminal's cells
        {"\x1b[<65;3;4M", 3, 2, 0, false, 1},         // wheel down
        {"\x1b[<66;3;4M", 3, 2, 0, false, 0},         // sideways: a move only
        {"\x1b[<64;3;4m", 3, 2, 0, false, 0},         // the release some send: no notch
        {"\x1b[M @%", 4, 31, 1, true},                // X10 form: left press at 32,5
        {"\x1b[M#@%", 4, 31, 0, false},               // X10 release
    };
    for (const auto& s : steps) {
        auto evs = decodeAll(d, s.bytes, false);
        ASSERT_EQ(evs.size(), 1u) << s.bytes + 1;
        EXPECT_EQ(evs[0].type, InputEvent::Type::Mouse);
        EXPECT_EQ(evs[0].row, s.row) << s.bytes + 1;
        EXPECT_EQ(evs[0].col, s.col) << s.bytes + 1;
        EXPECT_EQ(evs[0].buttons, s.buttons) << s.bytes + 1;
        EXPECT_EQ(evs[0].leftPress, s.leftPress) << s.bytes + 1;
        EXPECT_EQ(evs[0].wheel, s.wheel) << s.bytes + 1;
    }
    // A report split between reads is held until complete.
    EXPECT_TRUE(decodeAll(d, "\x1b[<0;3", false).empty());
    auto evs = decodeAll(d, ";4M", false);
    ASSERT_EQ(evs.size(), 1u);
    EXPECT_TRUE(evs[0].leftPress);
}

}  // namespace
}  // namespace dorvan
