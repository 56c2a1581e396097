#pragma once
// Type-ahead in the topic index: typed letters, digits and blanks move the
// highlight to the first title that begins with them.
#include <string>
#include <vector>

#include "runtime/console/achoice.hpp"

namespace dorvan {

class TitleTypeAhead {
public:
    // A pause longer than this ends the prefix.
    static constexpr double kPause = 1.0;

    explicit TitleTypeAhead(const std::vector<std::string>& aTitles);
    // A key the list left to its user function while item nElement is
    // highlighted; false when the key is not one of the type-ahead's.
    bool key(int nKey, int nElement);
    // The list is about to wait: the prefix ends when a pause passes first.
    void idle();
    // Starts afresh and gives the message line back.
    void reset();
    const std::string& prefix() const { return prefix_; }

    // Where the list is to put its highlight.
    AchoiceCursor cursor;

private:
    int firstMatch(const std::string& cPrefix) const;
    void show();
    std::vector<std::string> folded_;  // titles without leading blanks, folded
    std::string prefix_;
    std::string savedLine_;  // the message line under the prefix
    int at_ = 0;             // the item the prefix put the highlight on
    double last_ = 0;        // when the last key of the prefix came
};

}  // namespace dorvan
