#include "lsp/source_text.hpp"

#include "runtime/codepage/codepage.hpp"

namespace dorvan::lsp {

namespace {

bool validUtf8(std::string_view s) {
    size_t i = 0;
    char32_t c;
    while (i < s.size())
        if (!decodeUtf8(s, i, c)) return false;
    return true;
}

// Steps over the character at s[i] and gives its length in UTF-16 units;
// a malformed byte counts as one replacement character.
size_t stepUtf16(std::string_view s, size_t& i) {
    size_t before = i;
    char32_t c;
    if (!decodeUtf8(s, i, c)) {
        i = before + 1;
        c = 0xFFFD;
    }
    return c >= 0x10000 ? 2 : 1;
}

}  // namespace

std::string decodeSourceFile(std::string_view bytes) {
    if (validUtf8(bytes)) return std::string(bytes);
    return cp850ToUtf8(bytes);
}

SourceText::SourceText(std::string utf8) : text_(std::move(utf8)) {
    starts_.push_back(0);
    for (size_t i = 0; i < text_.size(); ++i)
        if (text_[i] == '\n') starts_.push_back(i + 1);
}

std::string_view SourceText::line(size_t n) const {
    if (n >= starts_.size()) return {};
    size_t end = n + 1 < starts_.size() ? starts_[n + 1] - 1 : text_.size();
    std::string_view l(text_.data() + starts_[n], end - starts_[n]);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return l;
}

size_t SourceText::byteColumn(size_t n, size_t col) const {
    std::string_view l = line(n);
    size_t i = 0, units = 0;
    while (i < l.size() && units < col) units += stepUtf16(l, i);
    return i;
}

size_t SourceText::utf16Column(size_t n, size_t byte) const {
    std::string_view l = line(n);
    if (byte > l.size()) byte = l.size();
    size_t i = 0, units = 0;
    while (i < byte) units += stepUtf16(l, i);
    return units;
}

}  // namespace dorvan::lsp
