#include <cstring>

#include "runtime/tables/tables.hpp"

namespace dorvan {

std::string HARDCR(std::string_view cText) {
    std::string out(cText);
    char* p = out.data();
    char* end = p + out.size();
    // memchr keeps this at memory speed: the search runs it over every text.
    while (p < end && (p = static_cast<char*>(std::memchr(p, 141, static_cast<size_t>(end - p))))) {
        if (p + 1 < end && p[1] == '\n') *p = '\r';
        ++p;
    }
    return out;
}

std::vector<std::string> memoLines(std::string_view cText) {
    std::vector<std::string> lines;
    const size_t n = cText.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const bool hard = cText[i] == '\r';
        const bool soft =
            static_cast<unsigned char>(cText[i]) == 141 && i + 1 < n && cText[i + 1] == '\n';
        if (!hard && !soft) continue;
        lines.emplace_back(cText.substr(start, i - start));
        start = ++i + 1;
    }
    lines.emplace_back(start < n ? cText.substr(start) : std::string_view());
    return lines;
}

int MLCOUNT(std::string_view cText, int nWidth) {
    if (nWidth < 1) nWidth = 1;
    const size_t w = static_cast<size_t>(nWidth);
    int lines = 0;
    size_t i = 0, n = cText.size();
    while (i < n) {
        // One stored line: up to a hard or soft break.
        size_t end = i;
        while (end < n && !((cText[end] == '\r' || static_cast<unsigned char>(cText[end]) == 141) &&
                            end + 1 < n && cText[end + 1] == '\n'))
            ++end;
        bool broke = end < n;
        size_t at = i;
        do {
            ++lines;
            if (end - at <= w) break;
            // Break after the last blank that keeps the line within the width
            // (a blank right after the width also counts); else cut the word.
            size_t brk = std::string_view::npos;
            for (size_t k = at + w; k > at; --k)
                if (cText[k] == ' ') {
                    brk = k;
                    break;
                }
            at = brk == std::string_view::npos ? at + w : brk + 1;
        } while (at < end);
        i = broke ? end + 2 : end;
    }
    return lines;
}

}  // namespace dorvan
