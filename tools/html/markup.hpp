#pragma once
// Topic lines as the viewer shows them: colour runs split by the viewer's
// rules, written as HTML.
#include <string>
#include <vector>

namespace dorvan {

// One run of a line: its text (code page 850 bytes) and the character after
// its caret ('\0' for text outside runs).
struct TextRun {
    std::string text;
    char code = '\0';
    bool operator==(const TextRun&) const = default;
};

// The runs of a line, in order, empty runs left out.
std::vector<TextRun> splitRuns(const std::string& cLine);
// The colour specification a run is drawn in (its first pair counts).
const char* runColour(char code);
// The CSS class of a run's colour: "" for the plain colour, else "cN".
std::string runClass(char code);
// The visible text of a line: its runs joined, as UTF-8.
std::string visibleText(const std::string& cLine);

// Text escaped for HTML, the bytes shown as their code page 437 glyphs.
std::string htmlText(const std::string& cp437Bytes);
// Escapes UTF-8 text for HTML content and attribute values.
std::string htmlEscape(const std::string& utf8);
// The runs of a line as HTML: plain text as it is, coloured runs as spans.
std::string lineHtml(const std::string& cLine);

}  // namespace dorvan
