#include "controls/hotkey.hpp"

#include <gtest/gtest.h>

#include "runtime/keys/key_names.hpp"
#include "runtime/keys/keys.hpp"

namespace dorvan {
namespace {

TEST(HotKey, LabelsGivePositionAndHotCharacter) {
    struct Case {
        const char* label;
        int pos;
        const char* hot;
    };
    const Case cases[] = {
        {" ^Indice ", 2, "I"}, {" ^1 - Salir ", 2, "1"}, {" Ver ^Todo ", 6, "T"},
        {" ^s ", 2, "s"},       // case kept as written
        {" fin^", 5, ""},       // marker last: no hot character
        {"Sin marca", 0, "S"},  // no marker: first character
        {" sin marca", 0, ""},  // ... trimmed
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(POSKEY(c.label), c.pos) << c.label;
        EXPECT_EQ(HOTKEY(c.label), c.hot) << c.label;
    }
}

TEST(HotKey, AltCodesGiveTheirLetters) {
    const int codes[26] = {286, 304, 302, 288, 274, 289, 290, 291, 279, 292, 293, 294, 306,
                           305, 280, 281, 272, 275, 287, 276, 278, 303, 273, 301, 277, 300};
    for (int i = 0; i < 26; ++i) EXPECT_EQ(ALT2CHR(codes[i]), std::string(1, 'A' + i));
    for (int nKey : std::initializer_list<int>{0, 'A', 'a', K_ENTER, K_SH_TAB, 282, 307, K_F2})
        EXPECT_FALSE(ALT2CHR(nKey)) << keyName(nKey);
}

TEST(HotKey, MatchingRule) {
    const std::vector<std::string> digits = {"1", "2", "3", "4", "5", "6", "7"};
    const std::vector<std::string> mixed = {"I", "S", "<", ">", "?", "\xF0", "s", "S", "N", "1"};
    struct Case {
        const std::vector<std::string>* hot;
        int key;
        int item;
    };
    const Case cases[] = {
        {&mixed, K_ALT_S, 2},  // first of the two "S"
        {&mixed, 'S', 2},      // typed upper case
        {&mixed, 's', 2},      // typed lower case is raised: never the "s" item
        {&mixed, 'i', 1},       {&mixed, '<', 3},
        {&mixed, '?', 5},       {&mixed, 240, 6},  // character 240 itself
        {&mixed, 240 + 256, 6},                    // any code whose low eight bits are 240
        {&mixed, K_ALT_N, 9},                      // with an "N" item: the letter wins
        {&mixed, 'z', 0},       {&mixed, 13, 0},
        {&digits, K_ALT_N, 1},  // no "N": low eight bits give "1"
        {&digits, K_ALT_M, 2},  // gives "2"
        {&digits, '7', 7},      {&digits, 'N', 0},
    };
    for (const Case& c : cases) EXPECT_EQ(HOTKEYMATCH(*c.hot, c.key), c.item) << keyName(c.key);
    // A hot character written in lower case can never be chosen.
    const std::vector<std::string> lower = {"a"};
    for (int nKey : std::initializer_list<int>{'a', 'A', 286})
        EXPECT_EQ(HOTKEYMATCH(lower, nKey), 0) << keyName(nKey);
    // Nor can an empty one.
    EXPECT_EQ(HOTKEYMATCH({""}, 256), 0);
}

}  // namespace
}  // namespace dorvan
