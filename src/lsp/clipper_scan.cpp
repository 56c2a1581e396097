#include "lsp/clipper_scan.hpp"

#include <algorithm>
#include <cctype>

namespace dorvan::lsp {

namespace {

bool identStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool identChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}
bool blank(char c) {
    return c == ' ' || c == '\t';
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return r;
}

// A keyword written whole or cut to four letters or more, as the compiler
// reads commands: "FUNC" and "FUNCTION" are the same word.
bool isKeyword(std::string_view written, std::string_view keyword) {
    std::string w = upper(written);
    if (w == keyword) return true;
    return w.size() >= 4 && w.size() <= keyword.size() && keyword.compare(0, w.size(), w) == 0;
}

size_t firstNonBlank(std::string_view l) {
    size_t i = 0;
    while (i < l.size() && blank(l[i])) ++i;
    return i;
}

// The identifiers of the code characters of a line, in order.
std::vector<Word> codeWords(std::string_view line, std::string_view kind) {
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        if (kind[i] == 'c' && identStart(line[i]) && (i == 0 || !identChar(line[i - 1]))) {
            size_t s = i;
            while (i < line.size() && kind[i] == 'c' && identChar(line[i])) ++i;
            words.push_back({std::string(line.substr(s, i - s)), s, i});
        } else {
            ++i;
        }
    }
    return words;
}

// The last code character before byte `at`, blanks aside, or 0.
char codeBefore(std::string_view line, std::string_view kind, size_t at, size_t* where = nullptr) {
    while (at > 0) {
        --at;
        if (kind[at] == 'm') continue;
        if (blank(line[at])) continue;
        if (where) *where = at;
        return kind[at] == 'c' ? line[at] : '"';
    }
    return 0;
}

std::string stripCommentMarks(std::string_view l) {
    size_t i = firstNonBlank(l);
    std::string_view s = l.substr(i);
    for (std::string_view mark : {"//", "&&", "/*", "**", "*"})
        if (s.substr(0, mark.size()) == mark) {
            s.remove_prefix(mark.size());
            break;
        }
    if (upper(s.substr(0, 5)) == "NOTE ") s.remove_prefix(5);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    if (s.size() >= 2 && s.substr(s.size() - 2) == "*/") s.remove_suffix(2);
    while (!s.empty() && s.back() == '*') s.remove_suffix(1);
    size_t b = 0;
    while (b < s.size() && blank(s[b])) ++b;
    return std::string(s.substr(b));
}

bool commentOnly(const LineKinds& k, std::string_view line) {
    bool any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (blank(line[i]) || line[i] == '\r') continue;
        if (k.kind[i] != 'm') return false;
        any = true;
    }
    return any;
}

bool blankLine(std::string_view line) {
    for (char c : line)
        if (!blank(c) && c != '\r') return false;
    return true;
}

}  // namespace

std::vector<LineKinds> classifyLines(const std::vector<std::string_view>& lines) {
    std::vector<LineKinds> out(lines.size());
    bool inComment = false, inText = false, prevContinues = false, prevDirective = false;
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string_view l = lines[n];
        LineKinds& k = out[n];
        k.kind.assign(l.size(), 'c');
        size_t first = firstNonBlank(l);
        if (inText) {
            std::fill(k.kind.begin(), k.kind.end(), 'm');
            std::string w = upper(l.substr(first));
            while (!w.empty() && (w.back() == ' ' || w.back() == '\r')) w.pop_back();
            if (w == "ENDTEXT") {
                inText = false;
                std::fill(k.kind.begin(), k.kind.end(), 'c');
            }
            prevContinues = false;
            continue;
        }
        if (!inComment &&
            ((first < l.size() && l[first] == '#') || (prevDirective && prevContinues))) {
            std::fill(k.kind.begin(), k.kind.end(), 'd');
            k.directive = true;
            size_t last = l.find_last_not_of(" \t\r");
            k.continues = last != std::string_view::npos && l[last] == ';';
            prevContinues = k.continues;
            prevDirective = true;
            continue;
        }
        prevDirective = false;
        bool statementStart = !prevContinues;
        size_t i = 0;
        while (i < l.size()) {
            if (inComment) {
                k.kind[i] = 'm';
                if (l.compare(i, 2, "*/") == 0) {
                    k.kind[i + 1] = 'm';
                    i += 2;
                    inComment = false;
                } else {
                    ++i;
                }
                continue;
            }
            char c = l[i];
            bool atFirst = i == first && statementStart;
            if ((atFirst && c == '*') ||
                (atFirst && upper(l.substr(i, 4)) == "NOTE" &&
                 (i + 4 >= l.size() || blank(l[i + 4]))) ||
                l.compare(i, 2, "//") == 0 || l.compare(i, 2, "&&") == 0) {
                std::fill(k.kind.begin() + static_cast<long>(i), k.kind.end(), 'm');
                break;
            }
            if (l.compare(i, 2, "/*") == 0) {
                inComment = true;
                continue;
            }
            char close = 0;
            if (c == '"' || c == '\'')
                close = c;
            else if (c == '[') {
                char before = codeBefore(l, k.kind, i);
                if (!(identChar(before) || before == ']' || before == ')' || before == '}'))
                    close = ']';
            }
            if (close) {
                size_t end = l.find(close, i + 1);
                size_t stop = end == std::string_view::npos ? l.size() : end + 1;
                std::fill(k.kind.begin() + static_cast<long>(i),
                          k.kind.begin() + static_cast<long>(stop), 's');
                // An open bracket string is not flagged: the bracket may be
                // an index the rule above misread.
                if (end == std::string_view::npos && close != ']') {
                    k.openString = true;
                    k.openStringAt = i;
                }
                i = stop;
                continue;
            }
            ++i;
        }
        size_t last = std::string_view::npos;
        for (size_t j = l.size(); j > 0; --j)
            if (k.kind[j - 1] == 'c' && !blank(l[j - 1]) && l[j - 1] != '\r') {
                last = j - 1;
                break;
            }
        k.continues = last != std::string_view::npos && l[last] == ';';
        if (statementStart) {
            auto words = codeWords(l, k.kind);
            if (!words.empty() && words.front().start == first &&
                upper(words.front().text) == "TEXT")
                inText = true;
        }
        prevContinues = k.continues;
    }
    return out;
}

std::vector<SourceSymbol> scanSymbols(const std::vector<std::string_view>& lines,
                                      const std::vector<LineKinds>& kinds) {
    std::vector<SourceSymbol> out;
    std::vector<size_t> bodies;  // indexes of functions, for their last line
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string_view l = lines[n];
        const LineKinds& k = kinds[n];
        if (k.directive) {
            if (n > 0 && kinds[n - 1].directive && kinds[n - 1].continues) continue;
            size_t i = firstNonBlank(l) + 1;
            while (i < l.size() && blank(l[i])) ++i;
            size_t s = i;
            while (i < l.size() && identChar(l[i])) ++i;
            std::string dir = upper(l.substr(s, i - s));
            while (i < l.size() && blank(l[i])) ++i;
            std::string_view rest = l.substr(i);
            SourceSymbol sym;
            sym.line = n;
            sym.column = i;
            if (dir == "DEFINE") {
                size_t e = 0;
                while (e < rest.size() && identChar(rest[e])) ++e;
                if (e == 0) continue;
                sym.kind = SymbolKind::Define;
                sym.name = std::string(rest.substr(0, e));
                if (e < rest.size() && rest[e] == '(') {
                    size_t close = rest.find(')', e);
                    sym.signature = std::string(
                        rest.substr(0, close == std::string_view::npos ? rest.size() : close + 1));
                }
            } else if (dir == "COMMAND" || dir == "XCOMMAND" || dir == "TRANSLATE" ||
                       dir == "XTRANSLATE") {
                size_t arrow = rest.find("=>");
                std::string_view pattern = rest.substr(0, arrow);
                while (!pattern.empty() && (blank(pattern.back()) || pattern.back() == ';'))
                    pattern.remove_suffix(1);
                if (pattern.empty()) continue;
                sym.kind = SymbolKind::Command;
                sym.name = std::string(pattern.substr(0, 60));
                size_t e = 0;
                while (e < pattern.size() && identChar(pattern[e])) ++e;
                if (e < pattern.size() && pattern[e] == '(')
                    sym.signature = std::string(pattern.substr(0, e));
            } else {
                continue;
            }
            out.push_back(std::move(sym));
            continue;
        }
        if (n > 0 && kinds[n - 1].continues) continue;
        auto words = codeWords(l, k.kind);
        if (words.size() < 2 || words.front().start != firstNonBlank(l)) continue;
        size_t w = 0;
        bool isStatic = false;
        if (isKeyword(words[0].text, "STATIC")) {
            isStatic = true;
            w = 1;
        } else if (upper(words[0].text) == "INIT" || upper(words[0].text) == "EXIT") {
            w = 1;
        }
        if (w + 1 >= words.size()) continue;
        SymbolKind kind;
        if (isKeyword(words[w].text, "FUNCTION"))
            kind = SymbolKind::Function;
        else if (isKeyword(words[w].text, "PROCEDURE"))
            kind = SymbolKind::Procedure;
        else
            continue;
        if ((upper(words[0].text) == "INIT" || upper(words[0].text) == "EXIT") &&
            kind != SymbolKind::Procedure)
            continue;
        const Word& name = words[w + 1];
        SourceSymbol sym;
        sym.kind = kind;
        sym.name = name.text;
        sym.isStatic = isStatic;
        sym.line = n;
        sym.column = name.start;
        size_t i = name.end;
        while (i < l.size() && blank(l[i])) ++i;
        if (i < l.size() && l[i] == '(') {
            size_t close = l.find(')', i);
            std::string_view inside = l.substr(
                i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1);
            std::string_view ik = std::string_view(k.kind).substr(i + 1, inside.size());
            for (auto& p : codeWords(inside, ik)) sym.params.push_back(p.text);
            sym.signature = std::string(l.substr(name.start, close == std::string_view::npos
                                                                 ? l.size() - name.start
                                                                 : close + 1 - name.start));
        } else {
            // PARAMETERS on the first statement of the body.
            for (size_t m = n + 1; m < lines.size(); ++m) {
                if (blankLine(lines[m]) || commentOnly(kinds[m], lines[m])) continue;
                auto pw = codeWords(lines[m], kinds[m].kind);
                if (!pw.empty() && isKeyword(pw.front().text, "PARAMETERS"))
                    for (size_t p = 1; p < pw.size(); ++p) sym.params.push_back(pw[p].text);
                break;
            }
            std::string sig = sym.name + "(";
            for (size_t p = 0; p < sym.params.size(); ++p) sig += (p ? ", " : " ") + sym.params[p];
            sym.signature = sig + (sym.params.empty() ? ")" : " )");
        }
        // The comment block just above, or else just below the header line.
        std::vector<std::string> header;
        for (size_t m = n; m > 0 && commentOnly(kinds[m - 1], lines[m - 1]); --m)
            header.insert(header.begin(), stripCommentMarks(lines[m - 1]));
        if (header.empty())
            for (size_t m = n + 1; m < lines.size() && commentOnly(kinds[m], lines[m]); ++m)
                header.push_back(stripCommentMarks(lines[m]));
        for (auto& h : header) {
            if (h.find_first_not_of("*=-_/ ") == std::string::npos) continue;  // rules
            if (!sym.header.empty()) sym.header += '\n';
            sym.header += h;
        }
        bodies.push_back(out.size());
        out.push_back(std::move(sym));
    }
    for (size_t b = 0; b < bodies.size(); ++b) {
        size_t next = b + 1 < bodies.size() ? out[bodies[b + 1]].line : lines.size();
        size_t end = next > 0 ? next - 1 : 0;
        while (end > out[bodies[b]].line &&
               (blankLine(lines[end]) || commentOnly(kinds[end], lines[end])))
            --end;
        out[bodies[b]].endLine = end;
    }
    return out;
}

std::optional<Word> wordAt(std::string_view line, std::string_view kind, size_t col) {
    if (col > line.size()) return std::nullopt;
    size_t s = col, e = col;
    while (s > 0 && kind[s - 1] == 'c' && identChar(line[s - 1])) --s;
    while (e < line.size() && kind[e] == 'c' && identChar(line[e])) ++e;
    if (s == e || !identStart(line[s])) return std::nullopt;
    return Word{std::string(line.substr(s, e - s)), s, e};
}

bool callsAt(std::string_view line, std::string_view kind, size_t end) {
    size_t i = end;
    while (i < line.size() && blank(line[i])) ++i;
    return i < line.size() && kind[i] == 'c' && line[i] == '(';
}

std::vector<Call> scanCalls(const std::vector<std::string_view>& lines,
                            const std::vector<LineKinds>& kinds) {
    static const std::vector<std::string_view> afterWords = {"RETURN", "IF",    "ELSEIF", "WHILE",
                                                             "CASE",   "ON",    "WITH",   "SAY",
                                                             "SEEK",   "VALID", "WHEN",   "FOR"};
    std::vector<Call> calls;
    for (size_t n = 0; n < lines.size(); ++n) {
        const LineKinds& k = kinds[n];
        if (k.directive) continue;
        std::string_view l = lines[n];
        auto words = codeWords(l, k.kind);
        for (size_t w = 0; w < words.size(); ++w) {
            const Word& word = words[w];
            if (!callsAt(l, k.kind, word.end)) continue;
            size_t at = 0;
            char before = codeBefore(l, k.kind, word.start, &at);
            bool sure = false;
            if (before == 0 || before == '"') {
                sure = false;  // a statement's first word: may be a command
            } else if (identChar(before)) {
                if (w > 0 && words[w - 1].end == at + 1) {
                    std::string prev = upper(words[w - 1].text);
                    sure =
                        std::find(afterWords.begin(), afterWords.end(), prev) != afterWords.end();
                }
            } else if (before == ':') {
                sure = false;  // a method: obj:name(
            } else if (before == '>') {
                sure = !(at > 0 && l[at - 1] == '-');  // alias->name
            } else {
                sure = std::string_view("=(,+-*/%$<!{|^#?").find(before) != std::string_view::npos;
            }
            if (sure) calls.push_back({word.text, n, word.start, word.end});
        }
    }
    return calls;
}

std::vector<Word> statementWords(const std::vector<std::string_view>& lines,
                                 const std::vector<LineKinds>& kinds, size_t n, size_t most,
                                 size_t* firstLine) {
    while (n > 0 && kinds[n - 1].continues && !kinds[n - 1].directive) --n;
    if (firstLine) *firstLine = n;
    std::vector<Word> words;
    if (n >= lines.size() || kinds[n].directive) return words;
    std::string_view l = lines[n];
    const std::string& kind = kinds[n].kind;
    size_t i = firstNonBlank(l);
    while (i < l.size() && words.size() < most) {
        if (kind[i] != 'c') break;
        if (blank(l[i])) {
            ++i;
            continue;
        }
        if (identStart(l[i])) {
            size_t s = i;
            while (i < l.size() && identChar(l[i])) ++i;
            words.push_back({std::string(l.substr(s, i - s)), s, i});
        } else if (l[i] == '@' || l[i] == '?') {
            size_t s = i;
            while (i < l.size() && l[i] == l[s]) ++i;
            words.push_back({std::string(l.substr(s, i - s)), s, i});
        } else {
            break;
        }
    }
    return words;
}

std::optional<OpenCall> openCallAt(std::string_view line, std::string_view kind, size_t col) {
    struct Level {
        char open;
        std::string name;
        size_t commas = 0;
    };
    std::vector<Level> stack;
    for (size_t i = 0; i < col && i < line.size(); ++i) {
        if (kind[i] != 'c') continue;
        char c = line[i];
        if (c == '(') {
            size_t e = i;
            while (e > 0 && blank(line[e - 1])) --e;
            size_t s = e;
            while (s > 0 && kind[s - 1] == 'c' && identChar(line[s - 1])) --s;
            std::string name =
                s < e && identStart(line[s]) ? std::string(line.substr(s, e - s)) : "";
            stack.push_back({'(', name});
        } else if (c == '{' || c == '[') {
            stack.push_back({c, ""});
        } else if (c == ')' || c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
        } else if (c == ',' && !stack.empty()) {
            ++stack.back().commas;
        }
    }
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (it->open == '(' && !it->name.empty()) return OpenCall{it->name, it->commas};
    return std::nullopt;
}

}  // namespace dorvan::lsp
