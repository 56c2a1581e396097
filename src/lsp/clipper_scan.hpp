#pragma once
// What the server reads in a Clipper source: which characters are code,
// strings or comments, the functions and directives it defines, and the
// names around a position.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvan::lsp {

// Per character of each line: 'c' code, 's' inside a string (quotes
// included), 'm' comment; a line of a TEXT ... ENDTEXT block or of a
// directive is all 'm' or 'd'.
struct LineKinds {
    std::string kind;
    bool directive = false;   // #define, #command, ...
    bool openString = false;  // a string the line does not close
    size_t openStringAt = 0;  // its opening quote
    bool continues = false;   // ends with ';': the statement goes on
};
std::vector<LineKinds> classifyLines(const std::vector<std::string_view>& lines);

enum class SymbolKind { Function, Procedure, Define, Command };
struct SourceSymbol {
    SymbolKind kind = SymbolKind::Function;
    std::string name;  // as written
    bool isStatic = false;
    size_t line = 0;     // where it is defined
    size_t column = 0;   // byte of the name in that line
    size_t endLine = 0;  // last line of its body (functions)
    std::vector<std::string> params;
    std::string header;     // the comment just above it, without markers
    std::string signature;  // "Total( aImportes )" as written
};
std::vector<SourceSymbol> scanSymbols(const std::vector<std::string_view>& lines,
                                      const std::vector<LineKinds>& kinds);

// The identifier at byte `col` of a line, or empty, with where it starts.
struct Word {
    std::string text;
    size_t start = 0, end = 0;
};
std::optional<Word> wordAt(std::string_view line, std::string_view kind, size_t col);
// Whether the identifier ending at `end` is followed by "(" (blanks aside).
bool callsAt(std::string_view line, std::string_view kind, size_t end);

// Every call NAME( in code that is surely a function call: after an
// operator, an opening bracket or a comma, never a statement's first word,
// a method (":name(") or an alias ("name->").
struct Call {
    std::string name;
    size_t line = 0, start = 0, end = 0;
};
std::vector<Call> scanCalls(const std::vector<std::string_view>& lines,
                            const std::vector<LineKinds>& kinds);

// The words a statement begins with (up to `most`), from the first line of
// the statement that holds line `n`, with the span of each in its line.
std::vector<Word> statementWords(const std::vector<std::string_view>& lines,
                                 const std::vector<LineKinds>& kinds, size_t n, size_t most,
                                 size_t* firstLine);

// The innermost call whose "(" is open before byte `col` of line `n`, and
// how many commas at its level come before: the active argument.
struct OpenCall {
    std::string name;
    size_t argument = 0;
};
std::optional<OpenCall> openCallAt(std::string_view line, std::string_view kind, size_t col);

}  // namespace dorvan::lsp
