#include "references.hpp"

namespace dorvan {

SiteReferences::SiteReferences(const std::vector<SiteSubject>& subjects) : subjects_(subjects) {
    for (size_t s = 0; s < subjects.size(); ++s) {
        const auto& topics = subjects[s].source->topics;
        for (size_t k = 0; k < topics.size(); ++k) {
            index_.add(subjects[s].table, topics[k].titulo, refs_.size());
            refs_.push_back({s, k});
        }
    }
}

std::optional<TopicRef> SiteReferences::refOf(const ReferenceIndex::Entry* e) const {
    if (!e) return std::nullopt;
    return refs_[e->id];
}

std::optional<TopicRef> SiteReferences::find(std::string_view table,
                                             std::string_view wanted) const {
    return refOf(index_.find(table, wanted));
}

std::optional<TopicRef> SiteReferences::function(std::string_view name) const {
    return refOf(index_.findFunction(name));
}

std::optional<TopicRef> SiteReferences::command(std::string_view words) const {
    return refOf(index_.findCommand(words));
}

std::vector<TopicRef> SiteReferences::related(size_t subject, size_t k) const {
    std::vector<TopicRef> out;
    const std::string& ademas = subjects_[subject].source->topics[k].ademas;
    size_t at = 0;
    while (at < ademas.size()) {
        size_t comma = ademas.find(',', at);
        if (comma == std::string::npos) comma = ademas.size();
        std::string_view part(ademas.data() + at, comma - at);
        at = comma + 1;
        std::optional<TopicRef> found;
        if (auto cross = parseCrossRef(part))
            found = find(cross->subject, cross->name);
        else
            found = find(subjects_[subject].table, part);
        if (found) out.push_back(*found);
    }
    return out;
}

std::string SiteReferences::href(size_t from, TopicRef to) const {
    std::string page = subjects_[to.subject].addresses[to.topic] + ".html";
    if (to.subject == from) return page;
    return "../" + subjects_[to.subject].table + "/" + page;
}

}  // namespace dorvan
