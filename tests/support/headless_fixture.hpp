#pragma once
// A fresh console on a headless display for each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"
#include "screen/look.hpp"

namespace dorvan::testing {

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { attach({}); }
    void attach(HeadlessDisplay::Options o) {
        auto d = std::make_unique<HeadlessDisplay>(o);
        hd = d.get();
        Console::get().attach(std::move(d));
        resetLook();
    }
    Cell cell(int r, int c) const { return Console::get().screen.at(r, c); }
    // The characters of a row from column c, n cells long.
    std::string text(int r, int c, int n) const {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(cell(r, c + i).ch);
        return s;
    }
    static std::string rowText(const Screen& s, int r, int c, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += static_cast<char>(s.at(r, c + i).ch);
        return out;
    }
    HeadlessDisplay* hd = nullptr;
};

}  // namespace dorvan::testing
