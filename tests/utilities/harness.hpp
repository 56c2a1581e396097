#pragma once
// A fresh console on the headless display for each test, and readers of
// what a presented frame shows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/screen_readers.hpp"

namespace dorvan {

class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }

    HeadlessDisplay& start(HeadlessDisplay::Options o = {}) {
        hd = &startHeadless(o);
        return *hd;
    }

    HeadlessDisplay* hd = nullptr;
};

inline std::string textAt(const Frame& f, int row, int col, int len) {
    return textAt(*f.screen, row, col, len);
}
inline int attrAt(const Frame& f, int row, int col) {
    return f.screen->at(row, col).attr;
}

// Scripts calculator keys; "=" stands for Enter.
inline void calcKeys(HeadlessDisplay& hd, std::string_view keys) {
    for (char ch : keys) hd.key(ch == '=' ? int{K_ENTER} : static_cast<unsigned char>(ch));
}


}  // namespace dorvan
