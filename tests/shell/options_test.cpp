// The command line: DOS switch and long options.
#include "shell/options.hpp"

#include <gtest/gtest.h>

#include "runtime/codepage/codepage.hpp"

namespace dorvan {
namespace {

TEST(CommandLine, RequestsSwitchesAndValues) {
    struct Case {
        std::vector<std::string> args;
        Request request;
        std::optional<std::string> sw;
        bool window;
        std::string value;
        std::optional<std::string> table;
    } cases[] = {
        {{}, Request::Run, std::nullopt, false, "", std::nullopt},
        {{"/2D"}, Request::Run, "/2D", false, "", std::nullopt},
        {{"/2d", "extra"}, Request::Run, "/2d", false, "", std::nullopt},
        {{"/?"}, Request::Usage, "/?", false, "", std::nullopt},
        {{"?"}, Request::Usage, "?", false, "", std::nullopt},
        {{"-x"}, Request::Run, "-x", false, "", std::nullopt},  // a DOS-style unknown word
        {{"--help"}, Request::Help, std::nullopt, false, "", std::nullopt},
        {{"-h"}, Request::Help, std::nullopt, false, "", std::nullopt},
        {{"/2D", "--help"}, Request::Help, "/2D", false, "", std::nullopt},
        {{"--version"}, Request::Version, std::nullopt, false, "", std::nullopt},
        {{"--ventana", "/3DMONO"}, Request::Run, "/3DMONO", true, "", std::nullopt},
        {{"--tema", "Arrays"}, Request::Topic, std::nullopt, false, "Arrays", std::nullopt},
        {{"--tema=Arrays", "--tabla", "OOPS"},
         Request::Topic,
         std::nullopt,
         false,
         "Arrays",
         "OOPS"},
        {{"--buscar", "SET KEY"}, Request::Search, std::nullopt, false, "SET KEY", std::nullopt},
        {{"--tabla=GET", "--temas"}, Request::Titles, std::nullopt, false, "", "GET"},
        {{"--", "--help"}, Request::Run, "--help", false, "", std::nullopt},
        {{"--tema", "--help"}, Request::Topic, std::nullopt, false, "--help", std::nullopt},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        CommandLine got = parseCommandLine(c.args);
        EXPECT_EQ(got.request, c.request) << shown;
        EXPECT_EQ(got.cSwitch, c.sw) << shown;
        EXPECT_EQ(got.window, c.window) << shown;
        EXPECT_EQ(got.value, c.value) << shown;
        EXPECT_EQ(got.table, c.table) << shown;
        EXPECT_TRUE(got.error.empty()) << shown;
    }
}

TEST(CommandLine, MistakesAreOneLineNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"--bogus"}, "--bogus"},       {{"/2D", "--x=1"}, "--x"},
        {{"--tema"}, "--tema"},         {{"--buscar"}, "--buscar"},
        {{"--version=2"}, "--version"}, {{"--tabla", "OOPS"}, "--tabla"},
        {{"--HELP"}, "--HELP"},         {{"--tema", "USE", "--buscar", "SEEK"}, "--buscar"},
    };
    for (const Case& c : cases) {
        CommandLine got = parseCommandLine(c.args);
        EXPECT_EQ(got.request, Request::Error) << c.named;
        EXPECT_NE(got.error.find(c.named), std::string::npos) << got.error;
        EXPECT_EQ(got.error.find('\n'), std::string::npos) << got.error;
    }
}

size_t columns(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char b : utf8) n += (b & 0xC0) != 0x80;
    return n;
}

TEST(CommandLine, HelpHoldsTheUsageTextEveryOptionAndFitsTheScreen) {
    const std::string help = helpText();
    // The screen's heading and author block open it.
    std::string head;
    for (size_t i = 0; i < 7; ++i) head += usageLines()[i] + "\n";
    EXPECT_EQ(help.rfind(head, 0), 0u);
    for (const LongOption& o : longOptions())
        EXPECT_NE(help.find("--" + std::string(o.name)), std::string::npos) << o.name;
    size_t start = 0;
    while (start < help.size()) {
        size_t nl = help.find('\n', start);
        ASSERT_NE(nl, std::string::npos);
        EXPECT_LE(columns(help.substr(start, nl - start)), 79u) << help.substr(start, nl - start);
        start = nl + 1;
    }
    // Every character has its byte in the screen's code page.
    EXPECT_TRUE(utf8ToCp850(help).has_value());
    EXPECT_EQ(versionText().rfind("dorvan ", 0), 0u);
    EXPECT_EQ(versionText().back(), '\n');
}

}  // namespace
}  // namespace dorvan
