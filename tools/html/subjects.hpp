#pragma once
// The course's subjects in the order of the program's menus.
#include <string>
#include <vector>

namespace dorvan {

struct MenuSubject {
    const char* table;  // the help table's name
    const char* group;  // the pull-down it is in
    const char* label;  // its item there, without hot key and number
};

// Lessons, syntax, then the program's manual.
const std::vector<MenuSubject>& menuSubjects();
// The table of the program's own manual.
constexpr const char* kManualTable = "DORVAN";

}  // namespace dorvan
