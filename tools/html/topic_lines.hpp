#pragma once
// A topic's title as the pages show it; its lines are memoLines' (the
// table layer's, which the viewer uses too).
#include <string>

namespace dorvan {

// A title without its leading and trailing blanks.
std::string trimmedTitle(const std::string& titulo);

}  // namespace dorvan
