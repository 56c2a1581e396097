#pragma once
// The style sheet and the script every page shares.
#include <string>

namespace dorvan {

// CSS colour of a VGA colour number (0-15), "#RRGGBB".
std::string vgaColour(int n);
std::string styleSheet();
std::string siteScript();

}  // namespace dorvan
