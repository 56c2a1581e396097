// The program's own manual (subject DORVAN) prints the key table: every
// place, key and action, in the table's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "../support/files.hpp"
#include "key_lines.hpp"

namespace dorvan {
namespace {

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

// The topic's places (its headings after the first) and its key lines,
// "^3keys^Z  action", one entry a line.
std::vector<std::string> manualKeys() {
    const std::string text = testing::subjectSources(DORVAN_SOURCE_DIR, "DORVAN");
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
    expectSameLines(manualKeys(), keyTableLines(arrowsAsWords), "the manual's keys");
}

TEST(KeyTable, ArrowsAreNamedByTheirDirection) {
    EXPECT_EQ(arrowsAsWords("← →"), "Izquierda Derecha");
    EXPECT_EQ(arrowsAsWords("↑ ↓ RePág AvPág"), "Arriba Abajo RePág AvPág");
    EXPECT_EQ(arrowsAsWords("Mayús+F3"), "Mayús+F3");
}

}  // namespace
}  // namespace dorvan
