#include "redirects.hpp"

#include <cctype>
#include <fstream>
#include <sstream>

#include "markup.hpp"
#include "pages.hpp"
#include "runtime/codepage/codepage.hpp"
#include "topic_lines.hpp"

namespace dorvan {

namespace {

// "FOLDER/name.html": a subject's folder and a plain file name.
bool isPagePath(const std::string& path) {
    size_t slash = path.find('/');
    if (slash == std::string::npos || slash == 0 || !path.ends_with(".html")) return false;
    for (char c : path.substr(0, slash))
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    std::string leaf = path.substr(slash + 1);
    if (leaf.size() <= 5) return false;
    for (char c : leaf.substr(0, leaf.size() - 5))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

}  // namespace

std::vector<OldAddress> readOldAddresses(const std::string& path, Diagnostics& diag) {
    std::vector<OldAddress> out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        diag.add(path, 0, "cannot be read");
        return out;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        std::string f;
        while (std::getline(parts, f, '\t')) fields.push_back(f);
        if (fields.size() != 3) {
            diag.add(path, n, "three fields separated by tabs: address, table, title");
            continue;
        }
        auto title = utf8ToCp850(fields[2]);
        if (!title) {
            diag.add(path, n, "a title with a character that code page 850 has not");
            continue;
        }
        out.push_back({fields[0], fields[1], *title, n});
    }
    return out;
}

std::vector<std::string> checkOldAddresses(const SiteReferences& refs,
                                           const std::vector<OldAddress>& old) {
    std::vector<std::string> problems;
    for (const auto& o : old) {
        std::string where = "html-addresses.tsv:" + std::to_string(o.line) + ": ";
        if (!isPagePath(o.path))
            problems.push_back(where + "\"" + o.path + "\" is no address of a topic's page");
        else if (!refs.find(o.table, o.title))
            problems.push_back(where + "no topic of " + o.table + " is titled \"" +
                               cp850ToUtf8(o.title) +
                               "\": if it was renamed, write its new title here");
    }
    return problems;
}

void addMovedPages(const SiteReferences& refs, const std::vector<OldAddress>& old,
                   SiteFiles& files) {
    for (const auto& o : old) {
        if (files.count(o.path)) continue;  // a page still lives there
        auto to = refs.find(o.table, o.title);
        if (!to) continue;
        const auto& s = refs.subjects()[to->subject];
        files[o.path] = movedPage("../", htmlText(trimmedTitle(s.source->topics[to->topic].titulo)),
                                  "../" + s.table + "/" + s.addresses[to->topic] + ".html");
    }
}

}  // namespace dorvan
