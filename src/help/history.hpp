#pragma once
// The help module's own state for the whole run: the history that Back
// walks (one for every subject), the topic on view and the subjects open,
// one inside the other, while a related topic or a course-wide search hit
// is read in its own subject.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace dorvan {

// A place where the user read: a subject, a topic (0: its index), the
// first line shown, and the visit it was read in: its depth among the
// visits open one over another (1 for a visit from the menu).
struct HelpPlace {
    std::string cTable;
    int nTopic = 0;
    int nFirstLine = 1;
    size_t nDepth = 1;
    bool same(const HelpPlace& o) const {
        return cTable == o.cTable && nTopic == o.nTopic && nDepth == o.nDepth;
    }
};

class HelpModule {
public:
    // More than the fifty steps a reader goes back at most; the oldest go.
    static constexpr size_t kHistorySteps = 100;

    static HelpModule& get();
    void reset();

    // A topic is about to be shown: the one shown before goes on the history,
    // unless Back brought the reader here.
    void arrive(const HelpPlace& at, bool lBack);
    // The place Back goes to, taken off the history; none when it is empty.
    std::optional<HelpPlace> back();
    // The history's mark now: what is pushed after it can be dropped again.
    uint64_t mark() const { return nextId_; }
    // Drops every step pushed since the mark.
    void dropSince(uint64_t nMark);
    size_t steps() const { return history_.size(); }

    // Whether the visit that `p` was read in is still open.
    bool isOpen(const HelpPlace& p) const;

    // The topic on view, or the last one read; its first line kept current.
    std::optional<HelpPlace> shown;
    // The subjects open, the outermost first.
    std::vector<std::string> open;
    // Back reached a place of a subject open further out: the visits in
    // between end, and the one of that subject shows it.
    std::optional<HelpPlace> pendingBack;
    // The last text searched through the whole course.
    std::string cCourseFind;

private:
    struct Step {
        HelpPlace place;
        uint64_t id;
    };
    std::deque<Step> history_;
    uint64_t nextId_ = 1;
};

}  // namespace dorvan
