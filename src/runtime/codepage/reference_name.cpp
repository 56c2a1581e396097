#include "runtime/codepage/reference_name.hpp"

#include <algorithm>

namespace dorvan {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::vector<std::string_view> wordsOf(std::string_view s) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        if (i > start) words.push_back(s.substr(start, i - start));
    }
    return words;
}

std::string withoutParens(std::string s) {
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "()") == 0) s.resize(s.size() - 2);
    return s;
}

std::string prefixKey(std::string_view written) {
    auto words = wordsOf(written);
    if (words.empty()) return {};
    return titleUpper(words.front().substr(0, 4));
}

}  // namespace

bool isSubjectName(std::string_view name) {
    return std::find(kSubjectNames.begin(), kSubjectNames.end(), name) != kSubjectNames.end();
}

std::string titleUpper(std::string_view s) {
    std::string r(s);
    for (auto& ch : r) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 32);
        else if (c == 0x81)
            c = 0x9A;  // ü
        else if (c == 0x82)
            c = 0x90;  // é
        else if (c == 0x84)
            c = 0x8E;  // ä
        else if (c == 0x86)
            c = 0x8F;  // å
        else if (c == 0x94)
            c = 0x99;  // ö
        else if (c == 0xA4)
            c = 0xA5;  // ñ
        else if (c == 0xA0)
            c = 'A';  // á
        else if (c == 0xA1)
            c = 'I';  // í
        else if (c == 0xA2)
            c = 'O';  // ó
        else if (c == 0xA3)
            c = 'U';  // ú
        ch = static_cast<char>(c);
    }
    return r;
}

std::string titleKey(std::string_view s) {
    std::string joined;
    for (auto w : wordsOf(s)) {
        if (!joined.empty()) joined += ' ';
        joined += w;
    }
    return titleUpper(joined);
}

RefKind refKindOf(std::string_view subject) {
    if (subject == "FUNCIONS") return RefKind::Function;
    if (subject == "COMANDOS") return RefKind::Command;
    return RefKind::Other;
}

std::string entryName(std::string_view title, RefKind kind) {
    auto words = wordsOf(title);
    if (words.empty()) return {};
    if (kind == RefKind::Function) {
        // "DBEDIT() Examina ..." and "DBEDIT()": a name followed by "()".
        auto first = words.front();
        auto paren = first.find("()");
        if (paren == std::string_view::npos || paren == 0 || paren + 2 != first.size()) return {};
        return std::string(first);
    }
    if (kind == RefKind::Command) {
        // A directive is written in small letters: "#define".
        if (words.size() == 1 && words.front().size() > 1 && words.front()[0] == '#') {
            bool directive = true;
            for (unsigned char c : words.front().substr(1))
                directive = directive && c >= 'a' && c <= 'z';
            if (directive) return std::string(words.front());
        }
        // Commands are titled by their words alone; a title with small
        // letters in it is an introduction, not a command.
        for (unsigned char c : title)
            if (c >= 'a' && c <= 'z') return {};
        return titleKey(title);
    }
    return {};
}

bool namesTitle(std::string_view wanted, std::string_view title, RefKind kind) {
    std::string key = titleKey(wanted);
    if (key.empty()) return false;
    if (key == titleKey(title)) return true;
    std::string name = entryName(title, kind);
    if (name.empty()) return false;
    if (kind == RefKind::Function) return withoutParens(key) == withoutParens(titleUpper(name));
    return key == titleKey(name);
}

std::optional<CrossRef> parseCrossRef(std::string_view entry) {
    auto colon = entry.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    auto words = wordsOf(entry.substr(0, colon));
    if (words.size() != 1 || !isSubjectName(words.front())) return std::nullopt;
    auto rest = entry.substr(colon + 1);
    auto w = wordsOf(rest);
    std::string name;
    for (auto x : w) {
        if (!name.empty()) name += ' ';
        name += x;
    }
    if (name.empty()) return std::nullopt;
    return CrossRef{std::string(words.front()), name};
}

std::string functionKey(std::string_view name) {
    std::string key = withoutParens(titleKey(name));
    if (key.size() > 10) key.resize(10);
    return key;
}

bool commandWordsMatch(std::string_view written, std::string_view entryWords) {
    auto have = wordsOf(written);
    auto want = wordsOf(entryWords);
    if (have.size() != want.size() || want.empty()) return false;
    for (size_t i = 0; i < want.size(); ++i) {
        std::string h = titleUpper(have[i]);
        std::string e = titleUpper(want[i]);
        if (h == e) continue;
        if (h.size() < 4 || h.size() > e.size() || e.compare(0, h.size(), h) != 0) return false;
    }
    return true;
}

void ReferenceIndex::add(std::string_view subject, std::string_view title, size_t id) {
    size_t index = entries_.size();
    entries_.push_back(Entry{std::string(subject), std::string(title), id});
    std::string head = std::string(subject) + '\n';
    // emplace keeps an entry already there: the first of a name wins.
    byTitle_.emplace(head + titleKey(title), index);
    RefKind kind = refKindOf(subject);
    std::string name = entryName(title, kind);
    if (name.empty()) return;
    if (kind == RefKind::Function) {
        byName_.emplace(head + withoutParens(titleUpper(name)), index);
        functions_.emplace(functionKey(name), index);
    } else {
        byName_.emplace(head + titleKey(name), index);
        prefix_.emplace(prefixKey(name), index);
    }
}

const ReferenceIndex::Entry* ReferenceIndex::find(std::string_view subject,
                                                  std::string_view wanted) const {
    std::string head = std::string(subject) + '\n';
    std::string key = titleKey(wanted);
    if (key.empty()) return nullptr;
    if (auto it = byTitle_.find(head + key); it != byTitle_.end()) return &entries_[it->second];
    if (refKindOf(subject) == RefKind::Function) key = withoutParens(key);
    if (auto it = byName_.find(head + key); it != byName_.end()) return &entries_[it->second];
    return nullptr;
}

const ReferenceIndex::Entry* ReferenceIndex::findFunction(std::string_view name) const {
    auto it = functions_.find(functionKey(name));
    return it == functions_.end() ? nullptr : &entries_[it->second];
}

const ReferenceIndex::Entry* ReferenceIndex::findCommand(std::string_view words) const {
    auto it = byName_.find("COMANDOS\n" + titleKey(words));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

std::vector<const ReferenceIndex::Entry*> ReferenceIndex::findCommandAbbreviated(
    std::string_view written) const {
    std::vector<const Entry*> found;
    // Entries by their first word's first four letters, so a shorter word
    // ("SET", "USE") is looked up whole.
    std::string key = prefixKey(written);
    if (key.empty()) return found;
    auto [lo, hi] = prefix_.equal_range(key);
    for (auto it = lo; it != hi; ++it) {
        const Entry& e = entries_[it->second];
        if (commandWordsMatch(written, entryName(e.title, RefKind::Command))) found.push_back(&e);
    }
    return found;
}

}  // namespace dorvan
