#include "site.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "addresses.hpp"
#include "assets.hpp"
#include "pages.hpp"
#include "redirects.hpp"
#include "references.hpp"
#include "runtime/base/errno_text.hpp"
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
        s.addresses = topicAddresses(src.name, titles);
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

SiteFiles buildSite(const std::vector<HelpSource>& sources, const std::vector<OldAddress>& old) {
    auto subjects = siteSubjects(sources);
    SiteReferences refs(subjects);
    SiteFiles files;
    files["index.html"] = homePage(subjects);
    files["buscar.html"] = searchPage();
    files["estilo.css"] = styleSheet();
    files["dorvan.js"] = siteScript();
    files["indice.js"] = searchIndexScript(subjects);
    for (size_t i = 0; i < subjects.size(); ++i) {
        const auto& s = subjects[i];
        files[s.table + "/index.html"] = subjectPage(s);
        files[s.table + "/temas.js"] = subjectTopicsScript(s);
        for (size_t k = 0; k < s.source->topics.size(); ++k)
            files[s.table + "/" + s.addresses[k] + ".html"] = topicPage(refs, i, k);
    }
    addMovedPages(refs, old, files);
    return files;
}

std::vector<std::string> checkOldAddresses(const std::vector<HelpSource>& sources,
                                           const std::vector<OldAddress>& old) {
    auto subjects = siteSubjects(sources);
    return checkOldAddresses(SiteReferences(subjects), old);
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

// Written with the system's own calls, so a failure says why.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec)
        throw std::runtime_error("cannot create " + p.parent_path().string() + ": " +
                                 errnoText(ec.value()));
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    int err = errno;
    for (size_t at = 0; ok && at < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n == 0 ? EIO : errno;
            ok = false;
        } else {
            at += static_cast<size_t>(n);
        }
    }
    if (fd >= 0 && ::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) throw std::runtime_error("cannot write " + p.string() + ": " + errnoText(err));
}

// A new folder beside target, under a name of its own.
fs::path stagingFolder(const fs::path& target, const char* what) {
    fs::path parent = target.parent_path();
    std::string tmpl = ((parent.empty() ? fs::path(".") : parent) /
                        ("." + target.filename().string() + "." + what + "-XXXXXX"))
                           .string();
    if (!::mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create a folder beside " + target.string() + ": " +
                                 errnoText(errno));
    return tmpl;
}

}  // namespace

void writeSite(const SiteFiles& files, const std::string& dir) {
    fs::path target = fs::path(dir).lexically_normal();
    if (target.filename().empty()) target = target.parent_path();
    const std::string leaf = target.filename().string();
    if (leaf.empty() || leaf == "." || leaf == "..")
        throw std::runtime_error("\"" + dir + "\": give the site folder by its name");
    std::error_code ec;
    auto kind = fs::symlink_status(target, ec).type();
    if (kind != fs::file_type::not_found && kind != fs::file_type::none) {
        if (!fs::is_directory(target, ec))
            throw std::runtime_error(target.string() + " is not a folder");
        // Only a folder this tool wrote is replaced; anything else stays.
        if (!fs::is_empty(target, ec) && !fs::exists(target / kSiteMarker, ec))
            throw std::runtime_error(target.string() +
                                     " holds other files; give an empty or new folder");
    }
    const fs::path fresh = stagingFolder(target, "new");
    try {
        for (const auto& [rel, bytes] : files) writeFile(fresh / rel, bytes);
        writeFile(fresh / kSiteMarker,
                  "Written by dorvan-data html; the whole folder is replaced at each build.\n");
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::chmod(fresh.c_str(), 0777 & ~mask) != 0)
            throw std::runtime_error("cannot write " + fresh.string() + ": " + errnoText(errno));
    } catch (const std::exception& e) {
        fs::remove_all(fresh, ec);
        throw std::runtime_error(target.string() + ": " + e.what());
    }
    const bool hadOld = fs::exists(fs::symlink_status(target, ec));
    if (!hadOld) {
        if (::rename(fresh.c_str(), target.c_str()) != 0) {
            int err = errno;
            fs::remove_all(fresh, ec);
            throw std::runtime_error("cannot rename " + fresh.string() + " to " + target.string() +
                                     ": " + errnoText(err));
        }
        return;
    }
    // The old site goes aside, the new one takes its name, then the old one
    // goes; a failure on the way puts the old one back.
    fs::path old = stagingFolder(target, "old");
    ::rmdir(old.c_str());
    if (::rename(target.c_str(), old.c_str()) != 0) {
        int err = errno;
        fs::remove_all(fresh, ec);
        throw std::runtime_error("cannot replace " + target.string() + ": " + errnoText(err));
    }
    if (::rename(fresh.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::rename(old.c_str(), target.c_str());
        fs::remove_all(fresh, ec);
        throw std::runtime_error("cannot replace " + target.string() + ": " + errnoText(err));
    }
    fs::remove_all(old, ec);
}

}  // namespace dorvan
