#include "addresses.hpp"

#include <cctype>
#include <set>

#include "runtime/codepage/codepage.hpp"
#include "runtime/codepage/reference_name.hpp"

namespace dorvan {

namespace {

// The plain letters of the accented Latin-1 letters U+00C0 to U+00FF.
const char* foldLatin1(char32_t c) {
    static const char* const kFold[64] = {
        "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",
        "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "y"};
    if (c < 0xC0 || c > 0xFF) return nullptr;
    return kFold[c - 0xC0];
}

}  // namespace

std::string titleSlug(const std::string& cp850Title) {
    std::string out;
    bool dash = false;
    for (unsigned char b : cp850Title) {
        char32_t c = kCp850[b];
        std::string piece;
        if (c < 128 && std::isalnum(static_cast<int>(c)))
            piece = static_cast<char>(std::tolower(static_cast<int>(c)));
        else if (const char* f = foldLatin1(c))
            piece = f;
        if (piece.empty()) {
            dash = true;
            continue;
        }
        if (dash && !out.empty()) out += '-';
        dash = false;
        out += piece;
    }
    return out.empty() ? "tema" : out;
}

std::string entrySlug(const std::string& table, const std::string& cp850Title) {
    RefKind kind = refKindOf(table);
    std::string name = entryName(cp850Title, kind);
    if (name.empty()) return titleSlug(cp850Title);
    if (kind == RefKind::Function) return titleSlug(name.substr(0, name.size() - 2));
    std::string spelled;
    for (char c : name) {
        if (c == '?')
            spelled += " interrogacion ";
        else if (c == '@')
            spelled += " arroba ";
        else
            spelled += c;
    }
    return titleSlug(spelled);
}

std::vector<std::string> topicAddresses(const std::string& table,
                                        const std::vector<std::string>& cp850Titles) {
    std::set<std::string> taken{"index"};
    std::vector<std::string> out;
    for (const auto& t : cp850Titles) {
        std::string base = entrySlug(table, t);
        std::string name = base;
        for (int n = 2; taken.count(name); ++n) name = base + "-" + std::to_string(n);
        taken.insert(name);
        out.push_back(name);
    }
    return out;
}

}  // namespace dorvan
