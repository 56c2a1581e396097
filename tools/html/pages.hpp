#pragma once
// The site's pages as HTML5 documents.
#include <string>
#include <vector>

#include "references.hpp"
#include "site.hpp"

namespace dorvan {

std::string homePage(const std::vector<SiteSubject>& subjects);
std::string subjectPage(const SiteSubject& subject);
// Topic k (from 0) of subject s, its mentions of functions and commands
// linked to their entries.
std::string topicPage(const SiteReferences& refs, size_t s, size_t k);
std::string searchPage();
// A subject's topics for the index beside a topic: DORVAN_TEMAS =
// [[address, title], ...].
std::string subjectTopicsScript(const SiteSubject& subject);
// The page left at an address a topic had before: it sends the reader on to
// `href` (relative to it), keeping the line the old link named.
std::string movedPage(const std::string& up, const std::string& titleHtml, const std::string& href);

}  // namespace dorvan
