#pragma once
// The site's pages as HTML5 documents.
#include <string>
#include <vector>

#include "site.hpp"

namespace dorvan {

std::string homePage(const std::vector<SiteSubject>& subjects);
std::string subjectPage(const SiteSubject& subject);
// Topic k (from 0) of the subject.
std::string topicPage(const SiteSubject& subject, size_t k);
std::string searchPage();

}  // namespace dorvan
