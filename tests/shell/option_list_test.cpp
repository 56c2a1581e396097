// The one list of switches, options and settings, and the documents that
// must name each of them.
#include "shell/option_list.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "../support/files.hpp"
#include "shell/options.hpp"

namespace dorvan {
namespace {

using testing::readBytes;

bool wordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

// The name standing on its own: "TERM" is not named by "COLORTERM", nor
// "--tema" by "--temas".
bool names(const std::string& text, std::string_view name) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        bool before = at == 0 || !wordChar(text[at - 1]);
        size_t end = at + name.size();
        bool after = end >= text.size() || !wordChar(text[end]);
        if (before && after) return true;
    }
    return false;
}

// The manual page as it reads: roff's escapes and fonts taken out.
std::string manText() {
    std::string t = readBytes(DORVAN_SOURCE_DIR "/doc/dorvan.1");
    EXPECT_FALSE(t.empty());
    t = std::regex_replace(t, std::regex(R"(\\-)"), "-");
    t = std::regex_replace(t, std::regex(R"(\\f[BIRP]|\\&|\\\(..)"), "");
    return t;
}

// The DORVAN subject's sources without their colour markup.
std::string manualText() {
    const std::string t = testing::subjectSources(DORVAN_SOURCE_DIR, "DORVAN");
    EXPECT_FALSE(t.empty());
    return std::regex_replace(t, std::regex(R"(\^[1-9Zz])"), "");
}

TEST(OptionList, EveryEntryIsNamedInTheManPageTheReadmeAndTheManual) {
    const struct {
        const char* document;
        std::string text;
    } documents[] = {
        {"doc/dorvan.1", manText()},
        {"README.md", readBytes(DORVAN_SOURCE_DIR "/README.md")},
        {"data/help/DORVAN", manualText()},
        {"--help", helpText()},
    };
    std::set<std::string_view> seen;
    for (const OptionEntry& e : optionList()) {
        EXPECT_TRUE(seen.insert(e.name).second) << e.name << " twice in the list";
        EXPECT_FALSE(e.help.empty()) << e.name;
        for (const auto& d : documents)
            EXPECT_TRUE(names(d.text, e.name)) << d.document << " lacks " << e.name;
    }
}

TEST(OptionList, HelpShowsTheUsageScreensSwitchLinesButNotItsDosAdvice) {
    const std::string help = helpText();
    const std::vector<std::string>& usage = usageLines();
    // The screen's lines from "DORVAN ... ->" on, each one in --help too.
    int switchLines = 0;
    for (const std::string& l : usage) {
        if (l.find(" -> ") == std::string::npos) continue;
        ++switchLines;
        EXPECT_NE(help.find("\n" + l + "\n"), std::string::npos) << l;
    }
    EXPECT_EQ(switchLines, 5);
    EXPECT_EQ(help.find("AUTOEXEC"), std::string::npos);
    EXPECT_EQ(help.find("SET CLIPPER"), std::string::npos);
    // Each option is one the parser takes, and the other way round.
    size_t options = 0;
    for (const OptionEntry& e : optionList()) {
        if (e.kind != EntryKind::Option) continue;
        ++options;
        std::vector<std::string> args = {std::string(e.name)};
        if (!e.argName.empty()) args.push_back(e.name == "--color" ? "never" : "x");
        if (e.name == "--tabla") args.push_back("--temas");
        EXPECT_NE(parseCommandLine(args).request, Request::Error) << e.name;
    }
    EXPECT_EQ(options, longOptions().size());
}

TEST(OptionList, NamesFoundOnlyAsWholeWords) {
    EXPECT_TRUE(names("set TERM.", "TERM"));
    EXPECT_FALSE(names("COLORTERM", "TERM"));
    EXPECT_FALSE(names("--temas", "--tema"));
    EXPECT_FALSE(names("/3DMONO", "/3D"));
    EXPECT_TRUE(names("`/3D` or", "/3D"));
}

}  // namespace
}  // namespace dorvan
