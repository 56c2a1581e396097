#pragma once
// Every topic of the site under the course's one name rule: the related
// topics of a topic (in its subject or, written "TABLA:nombre", in another)
// and the functions and commands a text mentions, found through maps.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/codepage/reference_name.hpp"
#include "site.hpp"

namespace dorvan {

struct TopicRef {
    size_t subject = 0;  // into the site's subjects
    size_t topic = 0;    // record order, from 0
    bool operator==(const TopicRef&) const = default;
};

class SiteReferences {
public:
    explicit SiteReferences(const std::vector<SiteSubject>& subjects);
    // The entries of topic k's related list that name a topic, in order.
    std::vector<TopicRef> related(size_t subject, size_t k) const;
    // A topic of the subject named `table` that `wanted` names.
    std::optional<TopicRef> find(std::string_view table, std::string_view wanted) const;
    std::optional<TopicRef> function(std::string_view name) const;
    std::optional<TopicRef> command(std::string_view words) const;
    // The address of `to` as written on a page of subject `from`.
    std::string href(size_t from, TopicRef to) const;
    const std::vector<SiteSubject>& subjects() const { return subjects_; }

private:
    std::optional<TopicRef> refOf(const ReferenceIndex::Entry* e) const;
    const std::vector<SiteSubject>& subjects_;
    std::vector<TopicRef> refs_;  // by the index's ids
    ReferenceIndex index_;
};

}  // namespace dorvan
