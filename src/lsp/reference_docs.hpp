#pragma once
// The course's reference (COMANDOS, FUNCIONS), read from the same tables as
// the program, served as Markdown.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codepage/reference_name.hpp"

namespace dorvan::lsp {

struct ReferenceEntry {
    std::string subject;              // COMANDOS or FUNCIONS
    std::string title;                // UTF-8
    std::string name;                 // "DBEDIT()" or "SET RELATION", UTF-8
    std::vector<std::string> syntax;  // the syntax lines, without markup
    std::string markdown;             // the whole hover text
};

class ReferenceDocs {
public:
    // Reads the tables of `dir`; a missing table leaves its part empty.
    void load(const std::string& dir);
    // From topics given directly (tests): subject, title, text and related
    // list in code page 850, as the tables hold them.
    void addTopic(std::string_view subject, std::string_view cTitle, std::string_view cText,
                  std::string_view cRelated);
    const std::vector<ReferenceEntry>& entries() const { return entries_; }
    const ReferenceEntry* function(std::string_view name) const;
    // The command the first words of a statement name, longest first, and
    // how many of the words it takes.
    const ReferenceEntry* command(const std::vector<std::string>& words, size_t* used) const;

private:
    std::vector<ReferenceEntry> entries_;
    ReferenceIndex index_;
};

// A topic's text (code page 850, with the colour markup) as Markdown.
std::string topicMarkdown(std::string_view cTitle, std::string_view cText,
                          std::string_view cRelated, std::vector<std::string>* syntax);

}  // namespace dorvan::lsp
