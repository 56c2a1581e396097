#pragma once
// Stable page names for topics, made from their titles.
#include <string>
#include <vector>

namespace dorvan {

// A title (code page 850) as a file name stem: lower case ASCII letters and
// digits, accents folded, every other run of characters one '-', none at
// either end; "tema" when nothing is left.
std::string titleSlug(const std::string& cp850Title);
// The stem of a reference entry: a function by its name ("transform" of
// "TRANSFORM() Da formato ..."), a command by its words, "?" and "@" spelled
// "interrogacion" and "arroba" ("arroba-say" of "@...SAY"); every other
// title by titleSlug.
std::string entrySlug(const std::string& table, const std::string& cp850Title);
// One stem per title of `table`, in record order: a stem already taken (or
// "index", the subject's own page) gets the first free suffix "-2", "-3", ...
std::vector<std::string> topicAddresses(const std::string& table,
                                        const std::vector<std::string>& cp850Titles);

}  // namespace dorvan
