#include "lsp/reference_docs.hpp"

#include "runtime/codepage/codepage.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan::lsp {

namespace {

std::string trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

std::vector<std::string> hardLines(std::string_view cText) {
    std::string hard = HARDCR(cText);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t cr = hard.find('\r', start);
        if (cr == std::string::npos) break;
        lines.push_back(hard.substr(start, cr - start));
        start = cr + 1;
        if (start < hard.size() && hard[start] == '\n') ++start;
    }
    lines.push_back(hard.substr(start));
    return lines;
}

// The colour of a line made of one run ("^8 ... ^Z"), or 0.
char runOf(std::string_view l) {
    std::string t = trim(l);
    if (t.size() >= 4 && t[0] == '^' && t[1] >= '1' && t[1] <= '9' &&
        t.compare(t.size() - 2, 2, "^Z") == 0 && t.find('^', 2) == t.size() - 2)
        return t[1];
    return 0;
}

std::string withoutMarkup(std::string_view l) {
    std::string r;
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i] == '^' && i + 1 < l.size() &&
            ((l[i + 1] >= '1' && l[i + 1] <= '9') || l[i + 1] == 'Z' || l[i + 1] == 'z')) {
            ++i;
            continue;
        }
        r += l[i];
    }
    return r;
}

// Text for Markdown: runs of keyword colour as code, the rest escaped.
std::string markdownLine(std::string_view l) {
    std::string r;
    bool code = false;
    for (size_t i = 0; i < l.size(); ++i) {
        char c = l[i];
        if (c == '^' && i + 1 < l.size() && l[i + 1] >= '1' && l[i + 1] <= '9') {
            if (code) r += '`';
            r += '`';
            code = true;
            ++i;
            continue;
        }
        if (c == '^' && i + 1 < l.size() && (l[i + 1] == 'Z' || l[i + 1] == 'z')) {
            if (code) r += '`';
            code = false;
            ++i;
            continue;
        }
        if (!code && std::string_view("\\`*_<>[]#|").find(c) != std::string_view::npos) r += '\\';
        r += c;
    }
    if (code) r += '`';
    // An empty code span ("``") left by a run of blanks reads as nothing.
    for (size_t p; (p = r.find("``")) != std::string::npos;) r.erase(p, 2);
    return r;
}

std::string heading(std::string_view l) {
    if (runOf(l) != '9') return {};
    return trim(withoutMarkup(l));
}

}  // namespace

std::string topicMarkdown(std::string_view cTitle, std::string_view cText,
                          std::string_view cRelated, std::vector<std::string>* syntax) {
    auto lines = hardLines(cText);
    struct Section {
        std::string name;
        std::vector<std::string> lines;
    };
    std::vector<Section> sections{{"", {}}};
    for (const auto& l : lines) {
        std::string h = heading(l);
        if (!h.empty())
            sections.push_back({h, {}});
        else
            sections.back().lines.push_back(l);
    }
    auto find = [&](std::string_view name) -> const Section* {
        for (const auto& s : sections)
            if (s.name == CP850(name)) return &s;
        return nullptr;
    };
    std::string md = "### " + markdownLine(cTitle) + "\n";
    auto block = [&](const Section* s, bool codeOnly) {
        std::string out, code;
        bool any = false;
        for (const auto& l : s->lines) {
            char run = runOf(l);
            bool isCode = run == '4' || run == '8';
            if (isCode) {
                std::string t = withoutMarkup(l);
                while (!t.empty() && t.back() == ' ') t.pop_back();
                if (!t.empty() && t.front() == ' ') t.erase(0, 1);
                code += t + "\n";
                continue;
            }
            if (!code.empty()) {
                out += "```clipper\n" + code + "```\n";
                code.clear();
                any = true;
                if (codeOnly) return out;
            }
            if (codeOnly) continue;
            std::string t = trim(l);
            out += t.empty() ? "\n" : markdownLine(t) + "\n";
        }
        if (!code.empty()) out += "```clipper\n" + code + "```\n";
        (void)any;
        return out;
    };
    if (const Section* s = find("Sintaxis")) {
        std::string code;
        for (const auto& l : s->lines)
            if (runOf(l)) {
                std::string t = trim(withoutMarkup(l));
                code += t + "\n";
                if (syntax) syntax->push_back(cp850ToUtf8(t));
            }
        if (!code.empty()) md += "```clipper\n" + code + "```\n";
    }
    for (std::string_view name : {"Argumentos", "Devuelve", "Descripción"})
        if (const Section* s = find(name)) md += "\n**" + CP850(name) + "**\n\n" + block(s, false);
    if (const Section* s = find("Ejemplo")) md += "\n**Ejemplo**\n\n" + block(s, true);
    std::string related;
    if (const Section* s = find("Véase también")) {
        for (const auto& l : s->lines)
            if (!trim(l).empty()) related += (related.empty() ? "" : " ") + trim(withoutMarkup(l));
    } else {
        related = trim(cRelated);
    }
    if (!related.empty())
        md += "\n**" + CP850("Véase también") + ":** " + markdownLine(related) + "\n";
    // Blank lines run together.
    std::string tidy;
    for (size_t i = 0; i < md.size(); ++i) {
        if (md[i] == '\n' && tidy.size() >= 2 && tidy[tidy.size() - 1] == '\n' &&
            tidy[tidy.size() - 2] == '\n')
            continue;
        tidy += md[i];
    }
    return cp850ToUtf8(tidy);
}

void ReferenceDocs::addTopic(std::string_view subject, std::string_view cTitle,
                             std::string_view cText, std::string_view cRelated) {
    RefKind kind = refKindOf(subject);
    std::string title = trim(cTitle);
    std::string name = entryName(title, kind);
    if (name.empty()) return;
    ReferenceEntry e;
    e.subject = std::string(subject);
    e.title = cp850ToUtf8(title);
    e.name = cp850ToUtf8(name);
    e.markdown = topicMarkdown(title, cText, cRelated, &e.syntax);
    index_.add(subject, title, entries_.size());
    entries_.push_back(std::move(e));
}

void ReferenceDocs::load(const std::string& dir) {
    for (std::string_view subject : {"COMANDOS", "FUNCIONS"}) {
        std::string file = resolveTableFile(dir + "/" + std::string(subject), ".DBF");
        if (!fileExists(file)) continue;
        try {
            Table t;
            t.open(file, true, true);
            int ti = t.fieldPos("TITULO"), tx = t.fieldPos("TEXTO"), ad = t.fieldPos("ADEMAS");
            if (ti < 0 || tx < 0) continue;
            for (uint32_t r = 1; r <= t.lastRec(); ++r) {
                t.goTo(r);
                addTopic(subject, t.getText(ti), t.getText(tx), ad >= 0 ? t.getText(ad) : "");
            }
        } catch (const TableError&) {
            // A damaged table serves nothing rather than stopping the server.
        }
    }
}

const ReferenceEntry* ReferenceDocs::function(std::string_view name) const {
    auto c = utf8ToCp850(name);
    const auto* e = index_.findFunction(c ? *c : std::string(name));
    return e ? &entries_[e->id] : nullptr;
}

const ReferenceEntry* ReferenceDocs::command(const std::vector<std::string>& words,
                                             size_t* used) const {
    for (size_t n = std::min<size_t>(words.size(), 4); n > 0; --n) {
        std::string written;
        for (size_t i = 0; i < n; ++i) written += (i ? " " : "") + words[i];
        auto c = utf8ToCp850(written);
        std::string key = c ? *c : written;
        const ReferenceIndex::Entry* e = index_.findCommand(key);
        if (!e) {
            auto all = index_.findCommandAbbreviated(key);
            if (!all.empty()) e = all.front();
        }
        if (e) {
            if (used) *used = n;
            return &entries_[e->id];
        }
    }
    return nullptr;
}

}  // namespace dorvan::lsp
