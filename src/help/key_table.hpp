#pragma once
// The keys of every place of the program, in one table: the key list that F1
// shows in the index and the viewer, the manual page and the program's own
// manual all print it, so they never disagree.
#include <string_view>
#include <vector>

namespace dorvan {

struct KeyHelp {
    std::string_view keys;    // UTF-8, as the user reads them: "Mayús+F3"
    std::string_view action;  // UTF-8, short: what they do there
};

struct KeyPlace {
    std::string_view name;  // UTF-8: "Visor de temas"
    std::vector<KeyHelp> keys;
};

// In the order the user meets the places.
const std::vector<KeyPlace>& keyTable();

// The widest texts the key list's two columns hold.
constexpr int kKeyHelpKeysWidth = 16;
constexpr int kKeyHelpActionWidth = 21;

}  // namespace dorvan
