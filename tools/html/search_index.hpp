#pragma once
// The compact index the search page reads: every visible line of every topic.
#include <string>
#include <vector>

#include "site.hpp"

namespace dorvan {

// A script that sets DORVAN_INDICE = {m: [[table, label], ...],
// t: [[subject, address, title], ...], x: [text of topic, ...]}, each text
// its visible lines joined by "\n".
std::string searchIndexScript(const std::vector<SiteSubject>& subjects);
// s as a JavaScript string literal, in ASCII.
std::string jsString(const std::string& utf8);

}  // namespace dorvan
