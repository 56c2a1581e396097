// The program's own manual (subject DORVAN) prints the key table: every
// place, key and action, in the table's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../support/files.hpp"
#include "help/key_table.hpp"

namespace dorvan {
namespace {

namespace fs = std::filesystem;

const char* const kTopic = "@topic Las teclas de cada sitio";

// The course's texts have no arrows (code page 850 lacks them): the manual
// names each by its direction.
std::string arrowsAsWords(std::string keys) {
    const std::pair<const char*, const char*> words[] = {
        {"←", "Izquierda"}, {"→", "Derecha"}, {"↑", "Arriba"}, {"↓", "Abajo"}};
    for (const auto& [arrow, word] : words)
        for (size_t at; (at = keys.find(arrow)) != std::string::npos;)
            keys.replace(at, std::string(arrow).size(), word);
    return keys;
}

std::string manualSource() {
    const fs::path help = fs::path(DORVAN_SOURCE_DIR) / "data" / "help";
    if (fs::exists(help / "DORVAN.txt")) return testing::readBytes((help / "DORVAN.txt").string());
    std::vector<fs::path> parts;
    for (const auto& e : fs::directory_iterator(help / "DORVAN"))
        if (e.path().extension() == ".txt") parts.push_back(e.path());
    std::sort(parts.begin(), parts.end());
    std::string all;
    for (const auto& p : parts) all += testing::readBytes(p.string());
    return all;
}

// The topic's places (its headings after the first) and its key lines,
// "^3keys^Z  action", one entry a line.
std::vector<std::string> manualKeys() {
    const std::string text = manualSource();
    size_t start = text.find(std::string(kTopic) + "\n");
    EXPECT_NE(start, std::string::npos) << "the manual has no topic \"" << kTopic << "\"";
    if (start == std::string::npos) return {};
    size_t end = text.find("\n@topic ", start + 1);
    std::string topic = text.substr(start, end == std::string::npos ? end : end - start);
    const std::regex heading(R"(^\^9 (.*) \^Z$)"), key(R"(^\^3(.+?)\^Z +(\S.*)$)");
    std::vector<std::string> out;
    bool first = true;
    size_t at = 0;
    while (at < topic.size()) {
        size_t nl = topic.find('\n', at);
        if (nl == std::string::npos) nl = topic.size();
        const std::string line = topic.substr(at, nl - at);
        at = nl + 1;
        std::smatch m;
        if (std::regex_match(line, m, heading)) {
            if (!first) out.push_back("place: " + m[1].str());
            first = false;
        } else if (std::regex_match(line, m, key)) {
            out.push_back("keys: " + m[1].str());
            out.push_back("action: " + m[2].str());
        }
    }
    return out;
}

TEST(KeyTable, TheManualSubjectListsEveryPlaceAndKeyInTheTablesOrder) {
    std::vector<std::string> want;
    for (const auto& p : keyTable()) {
        want.push_back("place: " + std::string(p.name));
        for (const auto& k : p.keys) {
            want.push_back("keys: " + arrowsAsWords(std::string(k.keys)));
            want.push_back("action: " + std::string(k.action));
        }
    }
    const std::vector<std::string> got = manualKeys();
    for (size_t i = 0; i < std::max(want.size(), got.size()); ++i)
        ASSERT_EQ(i < got.size() ? got[i] : "(nothing)", i < want.size() ? want[i] : "(nothing)")
            << "line " << i << " of the manual's keys";
}

TEST(KeyTable, ArrowsAreNamedByTheirDirection) {
    EXPECT_EQ(arrowsAsWords("← →"), "Izquierda Derecha");
    EXPECT_EQ(arrowsAsWords("↑ ↓ RePág AvPág"), "Arriba Abajo RePág AvPág");
    EXPECT_EQ(arrowsAsWords("Mayús+F3"), "Mayús+F3");
}

}  // namespace
}  // namespace dorvan
