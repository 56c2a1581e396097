#include "runtime/console/get.hpp"

#include <gtest/gtest.h>

#include "../support/headless_fixture.hpp"
#include "runtime/console/console.hpp"

namespace dorvan {
namespace {

class Read : public HeadlessTest {
protected:
    // Runs a read on one field holding value; returns what was assigned, or
    // "<none>" when nothing was.
    std::string edit(std::string value, std::initializer_list<int> keys) {
        std::string assigned = "<none>";
        std::vector<GetField> list{GETNEW(
            5, 10, [value] { return value; }, [&](const std::string& v) { assigned = v; }, "F",
            "W+/W, W+/N")};
        hd->keys(keys);
        READMODAL(list);
        return assigned;
    }
};

TEST_F(Read, EditsAssignOnlyWhenChanged) {
    struct Case {
        const char* value;
        std::initializer_list<int> keys;
        const char* assigned;
    };
    const Case cases[] = {
        {"abcd", {'x', K_ENTER}, "xbcd"},
        {"abcd", {K_END, K_LEFT, K_DEL, K_ENTER}, "abd "},
        {"ab  ", {K_END, 'c', K_ENTER}, "abc "},
        {"abcd", {K_RIGHT, 25, K_ENTER}, "a   "},
        {"abcd", {'x', K_ESC}, "<none>"},
        {"abcd", {K_ENTER}, "<none>"},
        // An empty field takes no text and has nothing to delete.
        {"", {K_END, K_DEL, 25, 'x', K_BS, K_ENTER}, "<none>"},
    };
    for (const auto& c : cases) EXPECT_EQ(edit(c.value, c.keys), c.assigned) << c.value;
}

TEST_F(Read, FieldShowsInItsColours) {
    std::vector<GetField> list{GETNEW(
        5, 10, [] { return std::string("ab"); }, [](const std::string&) {}, "F", "W+/W, W+/N")};
    hd->check([](const Frame& f) {
        EXPECT_EQ(f.screen->at(5, 10).attr, 0x0F);  // being edited: the second colour
        EXPECT_EQ(f.cursorRow, 5);
        EXPECT_EQ(f.cursorCol, 10);
    });
    hd->key(K_ENTER);
    READMODAL(list);
    EXPECT_EQ(cell(5, 10).attr, 0x7F);
    EXPECT_EQ(LASTKEY(), K_ENTER);
}

}  // namespace
}  // namespace dorvan
