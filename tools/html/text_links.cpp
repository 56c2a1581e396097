#include "text_links.hpp"

#include "markup.hpp"

namespace dorvan {

namespace {

bool isWordByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c >= 128;
}

// The bytes a command's words are made of: "#command", "@...SAY", "??".
bool isTokenByte(unsigned char c) {
    return isWordByte(c) || c == '#' || c == '@' || c == '?' || c == '.';
}

bool isIdentifier(std::string_view s) {
    if (s.empty() || (s[0] >= '0' && s[0] <= '9')) return false;
    for (unsigned char c : s)
        if (!(isWordByte(c) && c < 128)) return false;
    return true;
}

// Commands are written in capitals; a variable called Use is no command.
bool inCapitals(std::string_view s) {
    for (unsigned char c : s)
        if ((c >= 'a' && c <= 'z') || c >= 128) return false;
    return true;
}

// A directive is written in small letters: "#include".
bool isDirective(std::string_view s) {
    if (s.size() < 2 || s[0] != '#') return false;
    for (unsigned char c : s.substr(1))
        if (c < 'a' || c > 'z') return false;
    return true;
}

struct Token {
    size_t begin, end;  // end without trailing full stops
    size_t next;        // where scanning goes on
};

Token tokenAt(const std::string& t, size_t i) {
    size_t j = i;
    while (j < t.size() && isTokenByte(static_cast<unsigned char>(t[j]))) ++j;
    size_t end = j;
    while (end > i + 1 && t[end - 1] == '.') --end;
    return {i, end, j};
}

constexpr size_t kMaxCommandWords = 4;

}  // namespace

std::vector<Mention> findMentions(const SiteReferences& refs, const std::string& t, bool coloured) {
    std::vector<Mention> out;
    size_t i = 0;
    while (i < t.size()) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        if (coloured && (c == '"' || c == '\'')) {
            size_t close = t.find(static_cast<char>(c), i + 1);
            i = close == std::string::npos ? t.size() : close + 1;
            continue;
        }
        if (!isTokenByte(c)) {
            ++i;
            continue;
        }
        Token tok = tokenAt(t, i);
        std::string_view word(t.data() + tok.begin, tok.end - tok.begin);
        char before = i > 0 ? t[i - 1] : ' ';
        i = tok.next;
        // A method (o:Eval() is not EVAL()) stands after a colon.
        if (tok.next < t.size() && t[tok.next] == '(' && tok.end == tok.next && before != ':' &&
            isIdentifier(word)) {
            if (auto f = refs.function(word)) out.push_back({tok.begin, tok.end, *f});
            continue;
        }
        if (!coloured || !(inCapitals(word) || isDirective(word))) continue;
        // The longest entry the following capital words make.
        std::vector<Token> words{tok};
        size_t k = tok.next;
        while (words.size() < kMaxCommandWords && words.back().end == words.back().next) {
            size_t blank = k;
            while (blank < t.size() && t[blank] == ' ') ++blank;
            if (blank == k || blank >= t.size() ||
                !isTokenByte(static_cast<unsigned char>(t[blank])))
                break;
            Token w = tokenAt(t, blank);
            if (!inCapitals(std::string_view(t.data() + w.begin, w.end - w.begin))) break;
            // A function call ends the words: IF EMPTY(x) is the IF command.
            if (w.next < t.size() && t[w.next] == '(') break;
            words.push_back(w);
            k = w.next;
        }
        for (size_t n = words.size(); n > 0; --n) {
            std::string_view span(t.data() + tok.begin, words[n - 1].end - tok.begin);
            if (auto cmd = refs.command(span)) {
                out.push_back({tok.begin, words[n - 1].end, *cmd});
                i = words[n - 1].end;
                break;
            }
        }
    }
    return out;
}

std::string TextLinker::lineHtml(const std::string& cLine) {
    auto runs = splitRuns(cLine);
    bool blank = true;
    for (const auto& r : runs)
        if (r.text.find_first_not_of(' ') != std::string::npos) blank = false;
    if (blank) {
        linked_.clear();
        return dorvan::lineHtml(cLine);
    }
    std::string out;
    for (const auto& r : runs) {
        std::string html;
        size_t at = 0;
        for (const auto& m : findMentions(refs_, r.text, r.code != '\0')) {
            std::pair<size_t, size_t> key{m.target.subject, m.target.topic};
            if (m.target == here_ || linked_.count(key)) continue;
            linked_.insert(key);
            html += htmlText(r.text.substr(at, m.begin - at));
            html += "<a href=\"" + htmlEscape(refs_.href(here_.subject, m.target)) + "\">" +
                    htmlText(r.text.substr(m.begin, m.end - m.begin)) + "</a>";
            at = m.end;
        }
        html += htmlText(r.text.substr(at));
        std::string cls = runClass(r.code);
        out += cls.empty() ? html : "<span class=\"" + cls + "\">" + html + "</span>";
    }
    return out;
}

}  // namespace dorvan
