#pragma once
// Links in a topic's text to the reference entries it mentions: a function
// written NAME( where FUNCIONS has NAME(), and, in a colour run, a COMANDOS
// entry's words written in capitals (a directive in small letters) as whole
// words. Names inside strings of
// a coloured run stay text; each entry is linked once per paragraph and
// never on its own page.
#include <set>
#include <string>
#include <vector>

#include "references.hpp"

namespace dorvan {

// A stretch [begin, end) of a run's bytes that names a topic.
struct Mention {
    size_t begin = 0;
    size_t end = 0;
    TopicRef target;
};

// The names a run's bytes (code page 850) mention, left to right, longest
// command first; `coloured` for a colour run.
std::vector<Mention> findMentions(const SiteReferences& refs, const std::string& text,
                                  bool coloured);

class TextLinker {
public:
    // The page of `here`, whose own entry is never linked.
    TextLinker(const SiteReferences& refs, TopicRef here) : refs_(refs), here_(here) {}
    // A line as lineHtml writes it, with the mentions as links. An empty or
    // blank line ends a paragraph.
    std::string lineHtml(const std::string& cLine);

private:
    const SiteReferences& refs_;
    TopicRef here_;
    std::set<std::pair<size_t, size_t>> linked_;  // in this paragraph
};

}  // namespace dorvan
