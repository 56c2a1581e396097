#include "topic_lines.hpp"

namespace dorvan {

std::vector<std::string> topicLines(const std::string& texto) {
    // Soft line breaks end a line as hard ones do.
    std::string t = texto;
    for (size_t i = 0; i + 1 < t.size(); ++i)
        if (static_cast<unsigned char>(t[i]) == 141 && t[i + 1] == '\n') t[i] = '\r';
    std::vector<std::string> lines;
    size_t at = 0;
    while (true) {
        size_t cr = t.find('\r', at);
        if (cr == std::string::npos) break;
        lines.push_back(t.substr(at, cr - at));
        at = cr + 2;
    }
    lines.push_back(at < t.size() ? t.substr(at) : "");
    return lines;
}

std::string trimmedTitle(const std::string& titulo) {
    size_t a = titulo.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    size_t b = titulo.find_last_not_of(' ');
    return titulo.substr(a, b - a + 1);
}

}  // namespace dorvan
