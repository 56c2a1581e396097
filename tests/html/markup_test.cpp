// Topic lines in HTML show what the viewer's STRCOLOR draws: the same
// characters in the same colours, cell for cell.
#include "html/markup.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "../support/headless_fixture.hpp"
#include "data_source/help_source.hpp"
#include "help/help.hpp"
#include "runtime/console/console.hpp"
#include "runtime/tables/tables.hpp"

namespace fs = std::filesystem;

namespace dorvan {
namespace {

class Markup : public HeadlessTest {
protected:
    // Draws the line with the viewer on a screen filled with a mark and
    // compares every cell with the runs; the cell after them stays marked.
    void expectSameAsViewer(const std::string& line) {
        Screen& s = Console::get().screen;
        for (int c = 0; c < kCols; ++c) s.at(0, c) = Cell{'#', 0x12};
        STRCOLOR(0, 0, line);
        int col = 0;
        for (const auto& run : splitRuns(line)) {
            int attr = COLORATTR(runColour(run.code), 0);
            for (char ch : run.text) {
                ASSERT_LT(col, kCols) << line;
                EXPECT_EQ(cell(0, col).ch, static_cast<uint8_t>(ch)) << line << " col " << col;
                EXPECT_EQ(cell(0, col).attr, attr) << line << " col " << col;
                ++col;
            }
        }
        if (col < kCols) {
            EXPECT_EQ(cell(0, col).ch, '#') << line << ": the viewer drew more";
            EXPECT_EQ(cell(0, col).attr, 0x12) << line;
        }
    }
};

TEST_F(Markup, TheViewersCases) {
    struct Case {
        const char* line;
        const char* html;
    };
    const Case cases[] = {
        // A closed run, then plain text from the blank after the marker.
        {"^3uno^Z dos", "<span class=\"c3\">uno</span> dos"},
        // An unclosed run loses the line's last character.
        {"^5abc", "<span class=\"c5\">ab</span>"},
        {"x ^9abc", "x <span class=\"c9\">ab</span>"},
        // A lone end marker vanishes, in either case.
        {"a^Zb", "ab"},
        {"a^zb", "ab"},
        {"^Z", ""},
        // A caret with another character swallows it; the run is plain.
        {"a^xb^Zc", "abc"},
        {"^Ahola^Z", "hola"},
        // Codes do not nest: the inner code is text of the run.
        {"^3x ^4y^Z^Z", "<span class=\"c3\">x ^4y</span>"},
        // A caret at the very end, a code with an empty run.
        {"abc^", "abc"},
        {"^4^Z", ""},
        {"^4", ""},
        {"", ""},
        {"sin marcas", "sin marcas"},
        // Every colour, and text that HTML must not take as markup.
        {"^1a^Z^2b^Z^6c^Z^7d^Z^8e^Z",
         "<span class=\"c1\">a</span><span class=\"c2\">b</span><span class=\"c6\">c</span>"
         "<span class=\"c7\">d</span><span class=\"c8\">e</span>"},
        {"^4<script>\"&'^Z>", "<span class=\"c4\">&lt;script&gt;&quot;&amp;&#39;</span>&gt;"},
        // Code page 437 glyphs as Unicode characters.
        {"^9\xC9\xCD\xBB^Z \xA4\xA5 \x10", "<span class=\"c9\">╔═╗</span> ñÑ ►"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lineHtml(c.line), c.html);
        expectSameAsViewer(c.line);
    }
}

TEST_F(Markup, EveryLineOfTheCourseAsTheViewerDrawsIt) {
    auto sources = findHelpSources(std::string(DORVAN_SOURCE_DIR) + "/data");
    ASSERT_FALSE(sources.empty());
    size_t lines = 0;
    for (auto& s : sources) {
        Diagnostics d;
        readHelpSource(s, d);
        for (const auto& t : s.topics)
            for (const auto& line : memoLines(t.texto)) {
                expectSameAsViewer(line);
                ++lines;
            }
    }
    EXPECT_GT(lines, 1000u);
}

TEST(MarkupColours, RunColoursAreTheViewers) {
    // The first pair of each code's colour, as the viewer's table gives it.
    const std::pair<char, int> expected[] = {{'1', 0x70}, {'2', 0x70},  {'3', 0x7E}, {'4', 0x0F},
                                             {'5', 0x4F}, {'6', 0x0B},  {'7', 0x2F}, {'8', 0x5F},
                                             {'9', 0x1F}, {'\0', 0x7F}, {'x', 0x7F}};
    for (auto [code, attr] : expected) EXPECT_EQ(COLORATTR(runColour(code), 0), attr) << code;
    EXPECT_EQ(runClass('\0'), "");
    EXPECT_EQ(runClass('x'), "");
    EXPECT_EQ(runClass('9'), "c9");
}

TEST(MarkupText, VisibleTextAndLines) {
    EXPECT_EQ(visibleText("^9 USE ^Z y ^3NEW^Z"), " USE  y NEW");
    EXPECT_EQ(visibleText("a\xA4o"), "año");
}

}  // namespace
}  // namespace dorvan
