#pragma once
// A topic's text in lines, as the viewer splits it.
#include <string>
#include <vector>

namespace dorvan {

// At each carriage return, skipping the character after it; what follows
// the last one is the last line, also when empty.
std::vector<std::string> topicLines(const std::string& texto);
// A title without its leading and trailing blanks.
std::string trimmedTitle(const std::string& titulo);

}  // namespace dorvan
