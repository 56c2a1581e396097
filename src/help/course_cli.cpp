#include "help/course_cli.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "help/help.hpp"
#include "help/pager.hpp"
#include "help/topic_search.hpp"
#include "runtime/base/errno_text.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/codepage/fold.hpp"
#include "runtime/codepage/reference_name.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/text_out.hpp"
#include "runtime/tables/data_dir.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

namespace {

// The subjects in the order of the menu.
const std::vector<std::string>& courseTables() {
    static const std::vector<std::string> names = {"HELPCLIP", "OOPS",     "GET",     "ERROR",
                                                   "TBROWSE",  "REDLOCAL", "FIVEWIN", "COMANDOS",
                                                   "FUNCIONS", "DORVAN"};
    return names;
}

struct Request {
    enum Kind { Topic, Search, Titles } kind = Titles;
    std::string text;  // code page bytes
    std::optional<std::string> table;
    bool colours = false;  // the topic's colour runs as the terminal shows them
};

// Output gathered and written 64 KB at a time. Every write and the last
// flush are checked: finish() tells a failed one on standard error, so
// nothing written never passes for an answer. A closed pipe (| head) ends
// the program quietly through SIGPIPE, 141 as for any such tool.
// With page set (standard output a terminal), the output is held until it
// is longer than the screen, then goes through the pager; quitting the
// pager early is a quiet end.
class Out {
public:
    explicit Out(bool page = false) {
        winsize ws{};
        if (page && !pagerCommand().empty() && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 &&
            ws.ws_row > 0) {
            rows_ = ws.ws_row;
            cols_ = ws.ws_col > 0 ? ws.ws_col : 80;
            holding_ = true;
        }
    }
    ~Out() { flush(); }
    Out& operator<<(std::string_view s) {
        buf_ += s;
        if (holding_) {
            count(s);
            if (shown_ >= rows_) startPager();
        }
        if (!holding_ && buf_.size() > (1 << 16)) flush();
        return *this;
    }
    // code, or 1 after a failed write (told on standard error).
    int finish(int code) {
        holding_ = false;
        flush();
        if (pager_) {
            const int status = pager_->finish();
            pager_.reset();
            if (status == 126 || status == 127) {
                tell("dorvan: no se ha podido arrancar el paginador (PAGER): " + pagerCommand());
                return 1;
            }
            if (err_ == EPIPE) return 0;  // the pager was left before the end
        }
        if (!err_) return code;
        if (err_ == EPIPE) return code;  // the reader stopped: SIGPIPE was ignored
        tell(std::string("dorvan: no se ha podido escribir la salida: ") + errnoText(err_));
        return 1;
    }

private:
    void flush() {
        if (holding_) return;
        errno = 0;
        if (!buf_.empty() && !err_ && std::fwrite(buf_.data(), 1, buf_.size(), f_) != buf_.size())
            err_ = errno ? errno : EIO;
        buf_.clear();
        if (std::fflush(f_) != 0 && !err_) err_ = errno ? errno : EIO;
    }
    // The screen rows the text fills, escape sequences and UTF-8's
    // continuation bytes taking none, long lines wrapped.
    void count(std::string_view s) {
        for (unsigned char c : s) {
            if (escape_) {
                if (c >= 0x40 && c <= 0x7E && c != '[') escape_ = false;
            } else if (c == 0x1B) {
                escape_ = true;
            } else if (c == '\n') {
                ++shown_;
                column_ = 0;
            } else if ((c & 0xC0) != 0x80 && ++column_ > cols_) {
                ++shown_;
                column_ = 1;
            }
        }
    }
    void startPager() {
        holding_ = false;
        auto pager = std::make_unique<Pager>();
        if (!pager->start(pagerCommand())) return;  // straight to the terminal then
        pager_ = std::move(pager);
        f_ = pager_->input();
    }
    static void tell(const std::string& utf8) {
        TextOut t(false);
        std::fprintf(stderr, "%s\n", t.text(CP850(utf8)).c_str());
    }
    std::FILE* f_ = stdout;
    std::string buf_;
    int err_ = 0;
    bool holding_ = false, escape_ = false;
    int rows_ = 0, cols_ = 80, shown_ = 0, column_ = 0;
    std::unique_ptr<Pager> pager_;
};

// Arguments arrive in the locale's encoding; the tables hold code page 850.
std::string argBytes(const char* a) {
    if (auto b = utf8ToCp850(a)) return *b;
    return a;  // not UTF-8: taken byte for byte
}

// A help table open for reading, with its fields.
struct Subject {
    std::string name;
    Table table;
    int title = -1, text = -1;
};

// Opens the subjects asked for: the named table, or every course table
// that is there. Failures are written to standard error.
bool openSubjects(const Request& r, std::vector<std::unique_ptr<Subject>>& out) {
    std::vector<std::string> names = r.table ? std::vector<std::string>{*r.table} : courseTables();
    // The folder is looked for once, not once a table.
    const std::optional<std::string> dir = findDataDir(DataPlaces::fromProcess());
    for (const auto& n : names) {
        auto s = std::make_unique<Subject>();
        s->name = n;
        std::string file = resolveTableFile(dir ? *dir + "/" + n : n, ".DBF");
        if (!r.table && !fileExists(file)) continue;
        try {
            s->table.open(file, true, true);
        } catch (const TableError& e) {
            std::fprintf(stderr, "dorvan: %s: %s\n", n.c_str(), e.info.description.c_str());
            return false;
        }
        s->title = s->table.fieldPos("TITULO");
        s->text = s->table.fieldPos("TEXTO");
        if (s->title < 0 || s->text < 0) {
            std::fprintf(stderr, "dorvan: %s: no es una tabla de ayuda (sin TITULO o TEXTO)\n",
                         n.c_str());
            return false;
        }
        out.push_back(std::move(s));
    }
    if (out.empty()) {
        std::fprintf(stderr, "dorvan: no hay tablas del curso en este directorio\n");
        return false;
    }
    return true;
}

std::vector<std::string> titlesOf(Subject& s) {
    std::vector<std::string> titles;
    for (uint32_t r = 1; r <= s.table.lastRec(); ++r) {
        s.table.goTo(r);
        titles.push_back(RTRIM(s.table.getText(s.title)));
    }
    return titles;
}

// A line without its markup, in the run colours when the output has them.
std::string renderLine(const std::string& cLine, const TextOut& out) {
    std::string plain = hlpPlainLine(cLine);
    if (!out.colours()) return out.text(plain);
    std::string shown, r;
    bool inRun = false;
    for (size_t i = 0; i < cLine.size(); ++i) {
        char c = cLine[i], n = i + 1 < cLine.size() ? cLine[i + 1] : '\0';
        if (c == '^' && n >= '1' && n <= '9') {
            r += out.colour(COLORATTR(hlpRunColour(n)));
            inRun = true;
            ++i;
        } else if (c == '^' && (n == 'Z' || n == 'z')) {
            if (inRun) r += out.plain();
            inRun = false;
            ++i;
        } else {
            shown += c;
            r += out.text(std::string_view(&cLine[i], 1));
        }
    }
    if (inRun) r += out.plain();
    // Codes that only the removal in order makes: the plain text then.
    return shown == plain ? r : out.text(plain);
}

// How far a title is from a name: 0 when it holds the name, else the fewest
// edits that turn the name into a beginning of the title.
size_t distance(const std::string& cName, const std::string& cTitle) {
    if (cTitle.find(cName) != std::string::npos) return 0;
    const size_t n = cName.size(), m = cTitle.size();
    std::vector<size_t> prev(m + 1), cur(m + 1);
    for (size_t j = 0; j <= m; ++j) prev[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        cur[0] = i;
        for (size_t j = 1; j <= m; ++j)
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1,
                               prev[j - 1] + (cName[i - 1] == cTitle[j - 1] ? 0 : 1)});
        std::swap(prev, cur);
    }
    return *std::min_element(prev.begin(), prev.end());
}

// A name or title as --tema compares them: case and accents aside, and
// without a final "()".
std::string topicKey(std::string_view s) {
    std::string k = cp850Fold(ALLTRIM(s));
    if (k.size() >= 2 && k.compare(k.size() - 2, 2, "()") == 0)
        k = ALLTRIM(k.substr(0, k.size() - 2));
    return k;
}

int showTopic(const Request& r, std::vector<std::unique_ptr<Subject>>& subjects) {
    const std::string want = cp850Fold(ALLTRIM(r.text)), wantKey = topicKey(r.text);
    // Each subject's first topic whose title (or, in the reference, whose
    // entry's name) is NOMBRE, and its first whose title begins with it.
    struct Match {
        Subject* subject;
        std::vector<std::string> titles;
        int equal = 0, prefix = 0;
        bool reference = false;
    };
    std::vector<Match> matches;
    for (auto& s : subjects) {
        Match m{s.get(), titlesOf(*s)};
        const RefKind kind = refKindOf(s->name);
        m.reference = kind != RefKind::Other;
        for (size_t i = 0; i < m.titles.size() && !(m.equal && m.prefix); ++i) {
            const std::string& t = m.titles[i];
            const int rec = static_cast<int>(i) + 1;
            if (!m.equal && (topicKey(t) == wantKey || (m.reference && !wantKey.empty() &&
                                                        topicKey(entryName(t, kind)) == wantKey)))
                m.equal = rec;
            if (!m.prefix && cp850Fold(LTRIM(t)).compare(0, want.size(), want) == 0) m.prefix = rec;
        }
        matches.push_back(std::move(m));
    }
    // The reference first, then any title equal to NOMBRE, then one that
    // begins with it; each in the order of the menus.
    const Match* chosen = nullptr;
    int rec = 0;
    for (const auto& m : matches)
        if (!chosen && m.reference && m.equal) chosen = &m, rec = m.equal;
    for (const auto& m : matches)
        if (!chosen && m.equal) chosen = &m, rec = m.equal;
    for (const auto& m : matches)
        if (!chosen && m.prefix) chosen = &m, rec = m.prefix;
    if (chosen) {
        chosen->subject->table.goTo(rec);
        TextOut out(r.colours);
        Out o(isatty(STDOUT_FILENO) == 1);
        for (const auto& line : memoLines(chosen->subject->table.getText(chosen->subject->text)))
            o << renderLine(line, out) << "\n";
        const int code = o.finish(0);
        // Told after the pager, where it is still read.
        std::string others;
        for (const auto& m : matches)
            if (&m != chosen && (m.equal || m.prefix))
                others += (others.empty() ? "" : ", ") + m.subject->name;
        if (!others.empty()) {
            TextOut err(false);
            std::fprintf(stderr, "%s\n", err.text(CP850("dorvan: también en: ") + others).c_str());
        }
        return code;
    }
    struct Near {
        size_t dist;
        size_t order;
        std::string label;
    };
    std::vector<Near> near;
    size_t order = 0;
    for (auto& m : matches) {
        const std::vector<std::string>& titles = m.titles;
        Subject* s = m.subject;
        const size_t limit = std::max<size_t>(2, want.size() / 3);
        for (const auto& t : titles) {
            const std::string folded = cp850Fold(LTRIM(t));
            // A name that many characters longer is that many edits away at
            // least: not compared, so a long name costs nothing.
            if (want.size() <= folded.size() + limit) {
                size_t d = distance(want, folded);
                if (d <= limit) near.push_back({d, order, s->name + ": " + t});
            }
            ++order;
        }
    }
    TextOut err(false);
    std::string msg = "dorvan: no hay ningún tema que empiece por \"";
    std::fprintf(stderr, "%s%s\"\n", err.text(CP850(msg)).c_str(),
                 err.text(ALLTRIM(r.text)).c_str());
    std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) {
        return a.dist != b.dist ? a.dist < b.dist : a.order < b.order;
    });
    if (near.size() > 10) near.resize(10);
    if (!near.empty()) {
        std::fprintf(stderr, "%s\n", err.text(CP850("temas parecidos:")).c_str());
        for (const auto& n : near) std::fprintf(stderr, "  %s\n", err.text(n.label).c_str());
    }
    return 1;
}

int searchTopics(const Request& r, std::vector<std::unique_ptr<Subject>>& subjects) {
    TextFinder finder = smartFinder(r.text);
    TextOut out(false);
    Out o(isatty(STDOUT_FILENO) == 1);
    long lines = 0;
    MemoScan scan;
    for (auto& s : subjects) {
        try {
            findTopics(
                s->table, s->text, 1, s->table.lastRec(), r.text, finder,
                [&](uint32_t rec, const std::string& text) {
                    std::string head;
                    // From hit to hit, each line that holds one, once.
                    for (size_t at = finder.find(text); at != TextFinder::npos;) {
                        size_t start = text.rfind('\r', at);
                        start = start == std::string::npos ? 0 : start + 2;
                        size_t end = std::min(text.find('\r', start), text.size());
                        if (at + finder.size() <= end) {
                            if (head.empty()) {
                                s->table.goTo(rec);
                                head = out.text(s->name + ": " + RTRIM(s->table.getText(s->title)) +
                                                ": ");
                            }
                            o << head << out.text(hlpPlainLine(text.substr(start, end - start)))
                              << "\n";
                            ++lines;
                        }
                        if (end >= text.size()) break;
                        at = finder.find(text, end + 2 > text.size() ? text.size() : end + 2);
                    }
                    return false;
                },
                &scan);
        } catch (const TableError& e) {
            o.finish(1);
            std::fprintf(stderr, "dorvan: %s: %s\n", s->name.c_str(), e.info.description.c_str());
            return 1;
        }
    }
    return o.finish(lines > 0 ? 0 : 1);
}

int listTitles(const Request& r, std::vector<std::unique_ptr<Subject>>& subjects) {
    TextOut out(false);
    Out o(isatty(STDOUT_FILENO) == 1);
    for (auto& s : subjects)
        for (const auto& t : titlesOf(*s)) o << out.text(r.table ? t : s->name + ": " + t) << "\n";
    return o.finish(0);
}

}  // namespace

int courseAnswer(CourseAsk eAsk, const std::string& cText, const std::optional<std::string>& cTable,
                 bool lColours) {
    Request r;
    r.kind = eAsk == CourseAsk::Topic    ? Request::Topic
             : eAsk == CourseAsk::Search ? Request::Search
                                         : Request::Titles;
    r.text = argBytes(cText.c_str());
    r.table = cTable;
    r.colours = lColours;
    std::vector<std::unique_ptr<Subject>> subjects;
    try {
        if (!openSubjects(r, subjects)) return 1;
        switch (r.kind) {
            case Request::Topic:
                return showTopic(r, subjects);
            case Request::Search:
                return searchTopics(r, subjects);
            case Request::Titles:
                return listTitles(r, subjects);
        }
    } catch (const TableError& e) {
        std::fprintf(stderr, "dorvan: %s: %s\n", e.info.operation.c_str(),
                     e.info.description.c_str());
        return 1;
    }
    return 1;
}

}  // namespace dorvan
