#pragma once
// The course as a docset for offline documentation browsers (Dash, Zeal):
// the site's pages under Contents/Resources/Documents, Contents/Info.plist
// and the SQLite index Contents/Resources/docSet.dsidx.
#include <string>
#include <vector>

#include "site.hpp"

namespace dorvan {

// One row of the docset's searchIndex table.
struct DocsetEntry {
    std::string name;  // UTF-8
    std::string type;  // Function, Command, Guide or Error
    std::string path;  // under Documents
    bool operator==(const DocsetEntry&) const = default;
};

// Functions by their name, commands by their words, the error catalogue
// (the ERROR topics titled "Errores ..." or "Mensajes ...") as errors, every
// other topic as a guide; a guide's title that two subjects share is followed
// by its subject.
std::vector<DocsetEntry> docsetEntries(const std::vector<SiteSubject>& subjects);
// The docset's files, relative to the DORVAN.docset folder.
SiteFiles buildDocset(const std::vector<HelpSource>& sources);
// The SQLite database holding the entries, as the bytes of its file.
std::string docsetIndex(const std::vector<DocsetEntry>& entries);

constexpr const char* kDocsetName = "DORVAN.docset";

}  // namespace dorvan
