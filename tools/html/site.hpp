#pragma once
// The course as a static web site: pages built in memory from the checked
// help sources, their links checked, then written out as one folder.
#include <map>
#include <string>
#include <vector>

#include "data_source/help_source.hpp"

namespace dorvan {

// One subject of the site: its table, where the menus list it, and the
// address of each topic (in record order).
struct SiteSubject {
    std::string table;
    std::string group;
    std::string label;  // UTF-8
    const HelpSource* source = nullptr;
    std::vector<std::string> addresses;
};

// An address a topic's page had before, and the topic it names: by table
// and title (code page 850), so it outlives changes of the address rules.
struct OldAddress {
    std::string path;  // "FUNCIONS/transform-da-formato.html"
    std::string table;
    std::string title;
    int line = 0;  // in data/html-addresses.tsv
};

// Relative path (with '/') to the file's bytes.
using SiteFiles = std::map<std::string, std::string>;

// The subjects that have a source, in menu order; tables the menus do not
// name follow in name order.
std::vector<SiteSubject> siteSubjects(const std::vector<HelpSource>& sources);
// "file: reason" for each table whose name cannot be a folder of the site
// as it stands: letters, digits, '_' and '-' only.
std::vector<std::string> checkTableNames(const std::vector<HelpSource>& sources);
// Every page, the style sheet, the script, the search index and, at each old
// address no page holds now, a page that sends the reader on.
SiteFiles buildSite(const std::vector<HelpSource>& sources,
                    const std::vector<OldAddress>& old = {});
// "html-addresses.tsv:line: reason" for each old address that names no topic.
std::vector<std::string> checkOldAddresses(const std::vector<HelpSource>& sources,
                                           const std::vector<OldAddress>& old);
// "page: reason" for every link that leaves the site or finds no file or
// no anchor of that name.
std::vector<std::string> checkLinks(const SiteFiles& files);
// Writes the site into dir, replacing an older site there whole. Refuses a
// folder that holds anything else.
void writeSite(const SiteFiles& files, const std::string& dir);

// The marker that tells a folder written by writeSite.
constexpr const char* kSiteMarker = ".dorvan-html";

}  // namespace dorvan
