#include "markup.hpp"

#include "runtime/codepage/codepage.hpp"

namespace dorvan {

namespace {

constexpr const char* kPlain = "W+/W,W+/N";

size_t findEndMarker(const std::string& s, size_t from) {
    for (size_t i = from; i + 1 < s.size(); ++i)
        if (s[i] == '^' && (s[i + 1] == 'Z' || s[i + 1] == 'z')) return i;
    return std::string::npos;
}

void add(std::vector<TextRun>& runs, std::string text, char code) {
    if (text.empty()) return;
    // A caret with any other character draws in the plain colour.
    if (code < '1' || code > '9') code = '\0';
    if (!runs.empty() && runs.back().code == code)
        runs.back().text += text;
    else
        runs.push_back({std::move(text), code});
}

}  // namespace

std::vector<TextRun> splitRuns(const std::string& cLine) {
    std::vector<TextRun> runs;
    size_t at = 0;
    const size_t len = cLine.size();
    while (at < len) {
        size_t p = cLine.find('^', at);
        size_t e = findEndMarker(cLine, at);
        if (p == std::string::npos) {
            add(runs, cLine.substr(at), '\0');
            break;
        }
        // Without an end marker the run stops short of the line's last
        // character, as on the screen.
        if (e == std::string::npos) e = len - 1;
        if (p > at) add(runs, cLine.substr(at, p - at), '\0');
        char code = p + 1 < len ? cLine[p + 1] : ' ';
        if (e > p + 2) add(runs, cLine.substr(p + 2, e - p - 2), code);
        at = e + 2;
    }
    return runs;
}

const char* runColour(char code) {
    switch (code) {
        case '1':
            return "N/W,W+/N";
        case '2':
            return "N/W";
        case '3':
            return "GR+/W";
        case '4':
            return "W+/N";
        case '5':
            return "W+/R";
        case '6':
            return "BG+/N";
        case '7':
            return "W+/G";
        case '8':
            return "W+/RB";
        case '9':
            return "W+/B";
        default:
            return kPlain;
    }
}

std::string runClass(char code) {
    if (code < '1' || code > '9') return "";
    return std::string("c") + code;
}

std::string visibleText(const std::string& cLine) {
    std::string bytes;
    for (const auto& r : splitRuns(cLine)) bytes += r.text;
    return cp437ToUtf8(bytes);
}

std::string htmlEscape(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string htmlText(const std::string& cp437Bytes) {
    return htmlEscape(cp437ToUtf8(cp437Bytes));
}

std::string lineHtml(const std::string& cLine) {
    std::string out;
    for (const auto& r : splitRuns(cLine)) {
        std::string cls = runClass(r.code);
        if (cls.empty())
            out += htmlText(r.text);
        else
            out += "<span class=\"" + cls + "\">" + htmlText(r.text) + "</span>";
    }
    return out;
}

}  // namespace dorvan
