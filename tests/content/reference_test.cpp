// The course sources as a reader finds them in the index: the reference
// tables name each item once, in order, and every lesson is complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "runtime/console/strings.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;

// Titles of a table's source, in record order.
std::vector<std::string> titles(const std::string& table) {
    fs::path base = fs::path(DORVAN_SOURCE_DIR) / "data" / "help";
    std::vector<fs::path> files;
    if (fs::is_directory(base / table)) {
        for (const auto& e : fs::directory_iterator(base / table))
            if (e.path().extension() == ".txt") files.push_back(e.path());
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(base / (table + ".txt"));
    }
    std::vector<std::string> out;
    for (const auto& f : files) {
        std::ifstream in(f);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("@topic ", 0) == 0) out.push_back(ALLTRIM(line.substr(7)));
    }
    return out;
}

TEST(Reference, EveryFunctionOnceAndInAlphabeticalOrder) {
    std::vector<std::string> t = titles("FUNCIONS");
    ASSERT_GT(t.size(), 200u);
    std::regex head(R"(^([A-Z_][A-Z0-9_]*)\(\) \S.*$)");
    std::regex anyCall(R"([A-Z_][A-Z0-9_]*\(\))");
    std::vector<std::string> names;
    for (size_t i = 1; i < t.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(t[i], m, head)) << "not a function title: " << t[i];
        auto calls = std::distance(std::sregex_iterator(t[i].begin(), t[i].end(), anyCall),
                                   std::sregex_iterator());
        EXPECT_EQ(calls, 1) << "names more than one function: " << t[i];
        names.push_back(m[1]);
    }
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1], names[i]) << "out of order or twice";
    for (const char* must : {"AADD", "DBUSEAREA", "FOPEN", "TBROWSENEW", "TBCOLUMNNEW", "TBROWSEDB",
                             "GETNEW", "ERRORNEW", "ERRORBLOCK", "BREAK", "MEMOEDIT", "ISPRINTER"})
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), must)) << must;
}

TEST(Reference, EveryCommandOnceAndInAlphabeticalOrder) {
    std::vector<std::string> t = titles("COMANDOS");
    ASSERT_GT(t.size(), 100u);
    std::vector<std::string> keys;
    for (size_t i = 1; i < t.size(); ++i) keys.push_back(UPPER(t[i]));
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LT(keys[i - 1], keys[i]) << "out of order or twice";
    for (const char* must : {"#DEFINE", "#INCLUDE", "#COMMAND", "@...SAY", "@...GET", "SET CENTURY",
                             "DO WHILE", "DO CASE", "FOR...NEXT", "BEGIN SEQUENCE", "USE", "INDEX",
                             "LOCAL", "STATIC", "FUNCTION", "PROCEDURE", "RETURN", "SET EXCLUSIVE"})
        EXPECT_TRUE(std::find(keys.begin(), keys.end(), must) != keys.end()) << must;
}

TEST(Lessons, EachLessonHasItsTopics) {
    const std::map<std::string, size_t> least = {
        {"HELPCLIP", 20}, {"OOPS", 12},     {"GET", 12},     {"ERROR", 10},
        {"TBROWSE", 20},  {"REDLOCAL", 12}, {"FIVEWIN", 12}, {"DORVAN", 10}};
    for (const auto& [table, n] : least) EXPECT_GE(titles(table).size(), n) << table;
}

}  // namespace
}  // namespace dorvan
