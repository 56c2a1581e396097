#pragma once
// The terminal's clipboard: OSC 52, the text in base 64.
#include <string>
#include <string_view>

namespace dorvan {

std::string base64(std::string_view bytes);
// Sets the clipboard selection ("c") to the UTF-8 text.
std::string clipboardSequence(std::string_view utf8);

}  // namespace dorvan
