#include "site.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "addresses.hpp"
#include "assets.hpp"
#include "pages.hpp"
#include "search_index.hpp"
#include "subjects.hpp"

namespace fs = std::filesystem;

namespace dorvan {

std::vector<SiteSubject> siteSubjects(const std::vector<HelpSource>& sources) {
    std::vector<SiteSubject> out;
    std::set<std::string> named;
    auto add = [&](const HelpSource& src, std::string group, std::string label) {
        SiteSubject s;
        s.table = src.name;
        s.group = std::move(group);
        s.label = std::move(label);
        s.source = &src;
        std::vector<std::string> titles;
        for (const auto& t : src.topics) titles.push_back(t.titulo);
        s.addresses = topicAddresses(titles);
        out.push_back(std::move(s));
    };
    for (const auto& m : menuSubjects()) {
        named.insert(m.table);
        for (const auto& src : sources)
            if (src.name == m.table) add(src, m.group, m.label);
    }
    std::vector<const HelpSource*> others;
    for (const auto& src : sources)
        if (!named.count(src.name)) others.push_back(&src);
    std::sort(others.begin(), others.end(),
              [](const HelpSource* a, const HelpSource* b) { return a->name < b->name; });
    for (const auto* src : others) add(*src, "Otras materias", src->name);
    return out;
}

std::vector<std::string> checkTableNames(const std::vector<HelpSource>& sources) {
    std::vector<std::string> problems;
    for (const auto& src : sources) {
        bool ok = !src.name.empty();
        for (unsigned char c : src.name) ok = ok && (std::isalnum(c) || c == '_' || c == '-');
        if (!ok)
            problems.push_back((src.files.empty() ? src.name : src.files.front()) +
                               ": the table's name becomes a folder and an address of the site: "
                               "letters, digits, '_' and '-' only");
    }
    return problems;
}

SiteFiles buildSite(const std::vector<HelpSource>& sources) {
    auto subjects = siteSubjects(sources);
    SiteFiles files;
    files["index.html"] = homePage(subjects);
    files["buscar.html"] = searchPage();
    files["estilo.css"] = styleSheet();
    files["dorvan.js"] = siteScript();
    files["indice.js"] = searchIndexScript(subjects);
    for (const auto& s : subjects) {
        files[s.table + "/index.html"] = subjectPage(s);
        for (size_t k = 0; k < s.source->topics.size(); ++k)
            files[s.table + "/" + s.addresses[k] + ".html"] = topicPage(s, k);
    }
    return files;
}

namespace {

// The values of every href and src attribute of a page.
std::vector<std::string> linkTargets(const std::string& html) {
    std::vector<std::string> out;
    for (const char* attr : {" href=\"", " src=\""}) {
        size_t at = 0;
        std::string a = attr;
        while ((at = html.find(a, at)) != std::string::npos) {
            at += a.size();
            size_t end = html.find('"', at);
            if (end == std::string::npos) break;
            out.push_back(html.substr(at, end - at));
            at = end;
        }
    }
    return out;
}

bool hasId(const std::string& html, const std::string& id) {
    return html.find(" id=\"" + id + "\"") != std::string::npos;
}

}  // namespace

std::vector<std::string> checkLinks(const SiteFiles& files) {
    std::vector<std::string> problems;
    for (const auto& [page, html] : files) {
        if (page.size() < 5 || page.substr(page.size() - 5) != ".html") continue;
        for (const auto& target : linkTargets(html)) {
            std::string path = target, anchor;
            if (auto hash = path.find('#'); hash != std::string::npos) {
                anchor = path.substr(hash + 1);
                path.erase(hash);
            }
            if (path.find(':') != std::string::npos || path.rfind("/", 0) == 0 ||
                path.find('?') != std::string::npos || path.find('\\') != std::string::npos) {
                problems.push_back(page + ": link outside the site: " + target);
                continue;
            }
            std::string resolved = path;
            if (!path.empty()) {
                fs::path p = (fs::path(page).parent_path() / path).lexically_normal();
                resolved = p.generic_string();
            } else {
                resolved = page;
            }
            if (resolved.rfind("..", 0) == 0) {
                problems.push_back(page + ": link outside the site: " + target);
                continue;
            }
            auto it = files.find(resolved);
            if (it == files.end()) {
                problems.push_back(page + ": link to a missing page: " + target);
                continue;
            }
            if (!anchor.empty() && !hasId(it->second, anchor))
                problems.push_back(page + ": link to a missing anchor: " + target);
        }
    }
    return problems;
}

namespace {

void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + p.string());
}

}  // namespace

void writeSite(const SiteFiles& files, const std::string& dir) {
    fs::path target = fs::path(dir).lexically_normal();
    if (target.filename().empty()) target = target.parent_path();
    if (fs::exists(target)) {
        if (!fs::is_directory(target))
            throw std::runtime_error(target.string() + " is not a folder");
        // Only a folder this tool wrote is replaced; anything else stays.
        if (!fs::is_empty(target) && !fs::exists(target / kSiteMarker))
            throw std::runtime_error(target.string() +
                                     " holds other files; give an empty or new folder");
    }
    std::string tag = "." + std::to_string(getpid());
    fs::path fresh = target;
    fresh += ".new" + tag;
    fs::path old = target;
    old += ".old" + tag;
    fs::remove_all(fresh);
    try {
        for (const auto& [rel, bytes] : files) writeFile(fresh / rel, bytes);
        writeFile(fresh / kSiteMarker,
                  "Written by dorvan-data html; the whole folder is replaced at each build.\n");
    } catch (...) {
        fs::remove_all(fresh);
        throw;
    }
    bool hadOld = fs::exists(target);
    if (hadOld) fs::rename(target, old);
    fs::rename(fresh, target);
    if (hadOld) fs::remove_all(old);
}

}  // namespace dorvan
