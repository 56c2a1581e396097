#include "topic_lines.hpp"

namespace dorvan {

std::string trimmedTitle(const std::string& titulo) {
    size_t a = titulo.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = titulo.find_last_not_of(' ');
    return titulo.substr(a, b - a + 1);
}

}  // namespace dorvan
