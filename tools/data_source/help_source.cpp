#include "help_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "runtime/base/errno_text.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/codepage/reference_name.hpp"
#include "runtime/tables/collation.hpp"

namespace fs = std::filesystem;

namespace dorvan {

namespace {

constexpr size_t kTitleWidth = 64;
constexpr size_t kAdemasWidth = 254;
constexpr int kLineWidth = 64;

// A source's bytes; ok false with why when it cannot be read. Opened
// without blocking, so a FIFO or a device in a source's place is refused
// rather than waited on.
std::string readFile(const std::string& path, bool& ok, std::string& why) {
    ok = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = errnoText(errno);
        return {};
    }
    std::string out;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        why = errnoText(errno);
    } else if (!S_ISREG(st.st_mode)) {
        why = S_ISDIR(st.st_mode) ? "es una carpeta, no un archivo" : "no es un archivo normal";
    } else {
        char buf[1 << 16];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = errnoText(errno);
                break;
            }
            if (n == 0) {
                ok = true;
                break;
            }
            out.append(buf, static_cast<size_t>(n));
        }
    }
    ::close(fd);
    return out;
}

std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
    while (at <= text.size()) {
        size_t nl = text.find('\n', at);
        std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the final newline
    return lines;
}

// UTF-8 to code page 850, refusing what the two code pages do not share.
bool toStored(const std::string& utf8, std::string& out, std::string& why) {
    size_t bad = 0;
    auto r = utf8ToCp850(utf8, &bad);
    if (!r) {
        size_t i = bad;
        char32_t c = 0;
        if (decodeUtf8(utf8, i, c)) {
            std::string ch;
            appendUtf8(ch, c);
            why = "character \"" + ch + "\" is not in code page 850";
        } else {
            why = "malformed UTF-8";
        }
        return false;
    }
    for (unsigned char b : *r) {
        if (b < 32 || b == 127) {
            why = "control character " + std::to_string(b);
            return false;
        }
        if (!isCommon850And437(b)) {
            std::string ch;
            appendUtf8(ch, kCp850[b]);
            why = "character \"" + ch + "\" differs between code pages 850 and 437";
            return false;
        }
    }
    out = std::move(*r);
    return true;
}

}  // namespace

void Diagnostics::add(const std::string& file, int line, const std::string& reason) {
    errors.push_back(file + ":" + std::to_string(line) + ": " + reason);
}

int visibleColumns(const std::string& line) {
    int n = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '^') {
            ++i;
            continue;
        }
        ++n;
    }
    return n;
}

std::string titleKey(const std::string& s) {
    return upperSpanish(trim(s));
}

std::vector<HelpSource> findHelpSources(const std::string& dataDir) {
    std::map<std::string, HelpSource> found;
    fs::path dir = fs::path(dataDir) / "help";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return {};
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        std::string stem = e.path().stem().string();
        // Anything named .txt but a folder is a source: one that is no file
        // is refused when it is read, not passed over.
        if (!e.is_directory() && e.path().extension() == ".txt") {
            auto& s = found[stem];
            s.name = stem;
            s.files.insert(s.files.begin(), e.path().string());
        } else if (e.is_directory()) {
            std::vector<std::string> parts;
            for (const auto& p : fs::directory_iterator(e.path(), ec))
                if (!p.is_directory() && p.path().extension() == ".txt")
                    parts.push_back(p.path().string());
            std::sort(parts.begin(), parts.end());
            auto& s = found[e.path().filename().string()];
            s.name = e.path().filename().string();
            s.files.insert(s.files.end(), parts.begin(), parts.end());
        }
    }
    std::vector<HelpSource> out;
    for (auto& [k, v] : found) out.push_back(std::move(v));
    return out;
}

namespace {

// An @see line's entries, each trimmed, joined by ", ".
std::string joinedSee(const std::string& stored) {
    std::string joined;
    std::stringstream parts(stored);
    std::string part;
    bool first = true;
    while (std::getline(parts, part, ',')) {
        if (!first) joined += ", ";
        joined += trim(part);
        first = false;
    }
    return joined;
}

// A colour run (^1 .. ^9) still open at the end of the line.
bool runLeftOpen(const std::string& stored) {
    bool open = false;
    for (size_t k = 0; k + 1 < stored.size(); ++k) {
        if (stored[k] != '^') continue;
        char c = stored[k + 1];
        if (c >= '1' && c <= '9')
            open = true;
        else if (c == 'Z')
            open = false;
        ++k;
    }
    return open;
}

bool startsWord(const std::string& raw, const char* word) {
    size_t n = std::strlen(word);
    return raw.rfind(word, 0) == 0 && (raw.size() == n || raw[n] == ' ');
}

// One source file's lines, read into the subject's topics.
class HelpTextParser {
public:
    HelpTextParser(const std::string& file, HelpSource& src, Diagnostics& diag)
        : file_(file), src_(src), diag_(diag) {}

    void line(const std::string& raw, int ln) {
        if (startsWord(raw, "@topic")) return topic(raw, ln);
        if (!cur_) {
            if (!raw.empty() && raw[0] != '#') diag_.add(file_, ln, "text before the first @topic");
            return;
        }
        if (startsWord(raw, "@see")) return see(raw, ln);
        text(raw, ln);
    }

    // The current topic's text, its trailing blank lines left out.
    void finish() {
        if (!cur_) return;
        while (!text_.empty() && trim(text_.back()).empty()) text_.pop_back();
        // A text whose lines were all refused is already reported.
        if (text_.empty() && !refusedLine_) diag_.add(cur_->file, cur_->line, "empty text");
        std::string t;
        for (size_t i = 0; i < text_.size(); ++i) {
            if (i) t += "\r\n";
            t += text_[i];
        }
        cur_->texto = std::move(t);
        text_.clear();
    }

private:
    void topic(const std::string& raw, int ln) {
        finish();
        src_.topics.emplace_back();
        cur_ = &src_.topics.back();
        cur_->file = file_;
        cur_->line = ln;
        sawText_ = false;
        refusedLine_ = false;
        std::string why;
        std::string title = raw.size() > 7 ? raw.substr(7) : "";
        if (!toStored(title, cur_->titulo, why)) diag_.add(file_, ln, why);
        if (trim(cur_->titulo).empty()) diag_.add(file_, ln, "empty title");
        if (cur_->titulo.size() > kTitleWidth)
            diag_.add(file_, ln, "title longer than 64 characters");
    }

    void see(const std::string& raw, int ln) {
        if (sawText_ || !cur_->ademas.empty()) {
            diag_.add(file_, ln, "@see must come right after @topic, once");
            return;
        }
        std::string stored, why;
        if (!toStored(raw.size() > 5 ? raw.substr(5) : "", stored, why)) {
            diag_.add(file_, ln, why);
            return;
        }
        std::string joined = joinedSee(stored);
        if (trim(joined).empty()) diag_.add(file_, ln, "empty @see");
        if (joined.size() > kAdemasWidth) diag_.add(file_, ln, "@see longer than 254 characters");
        cur_->ademas = joined;
        sawText_ = true;  // a second @see is refused
    }

    void text(const std::string& raw, int ln) {
        std::string line = raw;
        if (!line.empty() && line[0] == '@') {
            if (line.size() == 1 || line[1] != '@') {
                diag_.add(file_, ln, "a text line that begins with @ is written @@");
                refusedLine_ = true;
                return;
            }
            line.erase(0, 1);
        }
        sawText_ = true;
        std::string stored, why;
        if (!toStored(line, stored, why)) {
            diag_.add(file_, ln, why);
            refusedLine_ = true;
            return;
        }
        if (visibleColumns(stored) > kLineWidth)
            diag_.add(
                file_, ln,
                "line wider than 64 columns (" + std::to_string(visibleColumns(stored)) + ")");
        if (runLeftOpen(stored)) diag_.add(file_, ln, "colour run not closed with ^Z on its line");
        text_.push_back(stored);
    }

    const std::string& file_;
    HelpSource& src_;
    Diagnostics& diag_;
    HelpTopic* cur_ = nullptr;
    std::vector<std::string> text_;
    bool sawText_ = false;
    bool refusedLine_ = false;
};

}  // namespace

void parseHelpText(const std::string& utf8, const std::string& file, HelpSource& src,
                   Diagnostics& diag) {
    HelpTextParser parser(file, src, diag);
    auto lines = splitLines(utf8);
    for (size_t i = 0; i < lines.size(); ++i) parser.line(lines[i], static_cast<int>(i + 1));
    parser.finish();
}

void readHelpSource(HelpSource& src, Diagnostics& diag) {
    src.topics.clear();
    for (const auto& f : src.files) {
        bool ok = false;
        std::string why;
        std::string text = readFile(f, ok, why);
        if (!ok) {
            diag.add(f, 0, "cannot be read: " + why);
            continue;
        }
        parseHelpText(text, f, src, diag);
    }
    checkHelpTopics(src, diag);
}

void checkHelpTopics(const HelpSource& src, Diagnostics& diag) {
    std::map<std::string, const HelpTopic*> titles;
    for (const auto& t : src.topics) {
        auto key = titleKey(t.titulo);
        if (key.empty()) continue;
        auto [it, fresh] = titles.emplace(key, &t);
        if (!fresh)
            diag.add(t.file, t.line,
                     "title already used at " + it->second->file + ":" +
                         std::to_string(it->second->line));
    }
    for (const auto& t : src.topics) {
        if (t.ademas.empty()) continue;
        std::stringstream parts(t.ademas);
        std::string part;
        while (std::getline(parts, part, ',')) {
            if (parseCrossRef(part)) continue;  // another subject's: checked across them
            if (!titles.count(titleKey(part)))
                diag.add(
                    t.file, t.line + 1,
                    "@see names no topic of " + src.name + ": \"" + cp850ToUtf8(trim(part)) + "\"");
        }
    }
}

void checkCrossSubjectSee(const std::vector<HelpSource>& all, Diagnostics& diag) {
    ReferenceIndex index;
    for (const auto& src : all)
        for (size_t i = 0; i < src.topics.size(); ++i) index.add(src.name, src.topics[i].titulo, i);
    for (const auto& src : all)
        for (const auto& t : src.topics) {
            std::stringstream parts(t.ademas);
            std::string part;
            while (std::getline(parts, part, ',')) {
                auto ref = parseCrossRef(part);
                if (ref && !index.find(ref->subject, ref->name))
                    diag.add(t.file, t.line + 1,
                             "@see names no topic of " + ref->subject + ": \"" +
                                 cp850ToUtf8(ref->name) + "\"");
            }
        }
}

std::string writeHelpSource(const std::vector<HelpTopic>& topics, const std::string& name) {
    std::string out = "# " + name + "\n";
    for (size_t i = 0; i < topics.size(); ++i) {
        const auto& t = topics[i];
        if (i) out += "\n";
        std::string title = t.titulo;
        while (!title.empty() && title.back() == ' ') title.pop_back();
        out += "@topic " + cp850ToUtf8(title) + "\n";
        std::string see = t.ademas;
        while (!see.empty() && see.back() == ' ') see.pop_back();
        if (!see.empty()) out += "@see " + cp850ToUtf8(see) + "\n";
        // Both hard and soft line breaks end a source line.
        std::string line;
        auto flush = [&] {
            if (!line.empty() && line[0] == '@') line.insert(0, "@");
            out += cp850ToUtf8(line) + "\n";
            line.clear();
        };
        const std::string& s = t.texto;
        for (size_t k = 0; k < s.size(); ++k) {
            unsigned char c = static_cast<unsigned char>(s[k]);
            if ((c == '\r' || c == 141) && k + 1 < s.size() && s[k + 1] == '\n') {
                flush();
                ++k;
            } else {
                line += s[k];
            }
        }
        flush();
    }
    return out;
}

std::vector<KeyRow> readKeySource(const std::string& path, Diagnostics& diag) {
    std::vector<KeyRow> rows;
    bool ok = false;
    std::string why;
    std::string text = readFile(path, ok, why);
    if (!ok) {
        diag.add(path, 0, "cannot be read: " + why);
        return rows;
    }
    auto lines = splitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        int ln = static_cast<int>(i + 1);
        const auto& l = lines[i];
        std::vector<std::string> f;
        std::stringstream ss(l);
        std::string part;
        while (std::getline(ss, part, '\t')) f.push_back(part);
        if (!l.empty() && l.back() == '\t') f.push_back("");
        if (i == 0) {
            if (f != std::vector<std::string>{"TECLA", "DEFINE", "CODIGO"})
                diag.add(path, ln, "the first line must be TECLA<tab>DEFINE<tab>CODIGO");
            continue;
        }
        if (l.empty()) continue;
        if (f.size() != 3) {
            diag.add(path, ln,
                     "expected 3 fields separated by tabs, found " + std::to_string(f.size()));
            continue;
        }
        KeyRow r;
        r.line = ln;
        std::string why;
        if (!toStored(f[0], r.tecla, why) || !toStored(f[1], r.define, why)) {
            diag.add(path, ln, why);
            continue;
        }
        if (r.tecla.size() > kTeclaWidth) diag.add(path, ln, "TECLA longer than 20 characters");
        if (r.define.size() > kDefineWidth) diag.add(path, ln, "DEFINE longer than 16 characters");
        size_t used = 0;
        try {
            r.codigo = std::stoi(f[2], &used);
        } catch (...) {
            used = 0;
        }
        if (used == 0 || used != f[2].size() || r.codigo < -999 || r.codigo > 9999)
            diag.add(path, ln, "CODIGO must be a whole number of at most 4 columns");
        rows.push_back(r);
    }
    return rows;
}

std::string writeKeySource(const std::vector<KeyRow>& rows) {
    std::string out = "TECLA\tDEFINE\tCODIGO\n";
    auto rt = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return cp850ToUtf8(s);
    };
    for (const auto& r : rows)
        out += rt(r.tecla) + "\t" + rt(r.define) + "\t" + std::to_string(r.codigo) + "\n";
    return out;
}

}  // namespace dorvan
