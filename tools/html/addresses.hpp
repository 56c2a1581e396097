#pragma once
// Stable page names for topics, made from their titles.
#include <string>
#include <vector>

namespace dorvan {

// A title (code page 850) as a file name stem: lower case ASCII letters and
// digits, accents folded, every other run of characters one '-', none at
// either end; "tema" when nothing is left.
std::string titleSlug(const std::string& cp850Title);
// One stem per title, in record order: a stem already taken (or "index",
// the subject's own page) gets the first free suffix "-2", "-3", ...
std::vector<std::string> topicAddresses(const std::vector<std::string>& cp850Titles);

}  // namespace dorvan
