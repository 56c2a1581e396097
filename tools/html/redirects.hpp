#pragma once
// The addresses topics had before (data/html-addresses.tsv): each still
// answers, with a page that sends the reader on to where the topic is now.
// A row names its topic by table and title, so the rows keep working when
// the address rules change; a renamed topic's rows take its new title.
#include <string>
#include <vector>

#include "references.hpp"
#include "site.hpp"

namespace dorvan {

// Rows "address<TAB>table<TAB>title"; '#' lines are comments. Problems go
// to diag as file:line.
std::vector<OldAddress> readOldAddresses(const std::string& path, Diagnostics& diag);
// "file:line: reason" for a row whose topic is gone or whose address is not
// a page's address of its table.
std::vector<std::string> checkOldAddresses(const SiteReferences& refs,
                                           const std::vector<OldAddress>& old);
// The pages left at the old addresses that no page holds now.
void addMovedPages(const SiteReferences& refs, const std::vector<OldAddress>& old,
                   SiteFiles& files);

}  // namespace dorvan
