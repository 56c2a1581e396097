#pragma once
// A source file's text as the server holds it: UTF-8, split into lines, with
// positions counted in UTF-16 code units as the protocol counts them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dorvan::lsp {

// Files the editor has not opened: UTF-8 when they are valid UTF-8, else
// code page 850 (the DOS programs' own), turned into UTF-8.
std::string decodeSourceFile(std::string_view bytes);

class SourceText {
public:
    SourceText() = default;
    explicit SourceText(std::string utf8);
    const std::string& text() const { return text_; }
    size_t lineCount() const { return starts_.size(); }
    std::string_view line(size_t n) const;
    // The byte in line `n` at UTF-16 column `col` (clamped to the line).
    size_t byteColumn(size_t n, size_t col) const;
    // The UTF-16 column of byte `byte` of line `n`.
    size_t utf16Column(size_t n, size_t byte) const;

private:
    std::string text_;
    std::vector<size_t> starts_;
};

}  // namespace dorvan::lsp
