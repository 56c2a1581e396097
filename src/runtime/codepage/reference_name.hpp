#pragma once
// How a name written somewhere (a related-topics entry, a lesson's text, a
// program being edited) is matched to a topic of the course: one rule for the
// viewer, the web edition and the language server. Everything here works on
// code page 850 bytes, as the tables hold them.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvan {

// The course's subjects, in the order of the menus.
inline constexpr std::array<std::string_view, 10> kSubjectNames = {
    "HELPCLIP", "TBROWSE", "GET",      "ERROR",    "OOPS",
    "REDLOCAL", "FIVEWIN", "COMANDOS", "FUNCIONS", "DORVAN"};
bool isSubjectName(std::string_view name);

// Upper case as titles are compared: a-z, the accented letters that have a
// capital in the code page, and the acute vowels without their accent.
std::string titleUpper(std::string_view s);
// A title or name as compared: trimmed, inner runs of blanks as one, upper.
std::string titleKey(std::string_view s);

enum class RefKind { Other, Function, Command };
// COMANDOS holds commands, FUNCIONS functions; every other subject lessons.
RefKind refKindOf(std::string_view subject);

// The entry's name alone: "DBEDIT()" of "DBEDIT() Examina registros", the
// whole title of a command ("SET RELATION") or of a directive ("#define",
// in small letters as the preprocessor has it); empty where the title has no
// name of that kind (an introduction such as "Cómo leer esta referencia").
std::string entryName(std::string_view title, RefKind kind);
// Whether `wanted` (as written after "TABLA:") names the topic `title`.
bool namesTitle(std::string_view wanted, std::string_view title, RefKind kind);

// "FUNCIONS:DBEDIT()" split at its colon, when what stands before it is a
// subject's name; any other text with a colon is a title of its own.
struct CrossRef {
    std::string subject;
    std::string name;
};
std::optional<CrossRef> parseCrossRef(std::string_view entry);

// A function's name as the compiler tells names apart: case aside, without
// "()", its first ten characters only.
std::string functionKey(std::string_view name);
// Whether the words of a program line name a command: each written word is
// the entry's word or, four letters or longer, its beginning ("REPL" is
// REPLACE, "INDE ON" is INDEX ON); words of fewer letters stand whole.
bool commandWordsMatch(std::string_view written, std::string_view entryWords);

// The reference entries of one or more subjects, looked up through maps so
// that resolving every mention of a large course stays linear.
class ReferenceIndex {
public:
    struct Entry {
        std::string subject;
        std::string title;
        std::size_t id = 0;  // the caller's: a record number, a page index
    };
    void add(std::string_view subject, std::string_view title, std::size_t id);
    // A topic of `subject` that `wanted` names, by the rule of namesTitle.
    const Entry* find(std::string_view subject, std::string_view wanted) const;
    // The FUNCIONS entry of a function name ("dbedit", "DBEDIT()").
    const Entry* findFunction(std::string_view name) const;
    // The COMANDOS entry whose words are exactly these (case and blanks aside).
    const Entry* findCommand(std::string_view words) const;
    // The COMANDOS entries that the written words may abbreviate.
    std::vector<const Entry*> findCommandAbbreviated(std::string_view written) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> byTitle_;    // subject + '\n' + titleKey
    std::map<std::string, std::size_t, std::less<>> byName_;     // subject + '\n' + entry name key
    std::map<std::string, std::size_t, std::less<>> functions_;  // functionKey
    std::multimap<std::string, std::size_t, std::less<>>
        prefix_;  // first word's first four letters
};

}  // namespace dorvan
