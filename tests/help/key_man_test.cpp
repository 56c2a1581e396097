// The manual page's section of keys says what the key table says.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "../support/files.hpp"
#include "key_lines.hpp"

namespace dorvan {
namespace {

// The section's places, keys and actions, one a line, roff's escapes out:
// ".SS" lines give the place, ".B" lines the keys, plain lines the action.
std::vector<std::string> manKeys() {
    const std::string page = testing::readBytes(DORVAN_SOURCE_DIR "/doc/dorvan.1");
    const size_t start = page.find("\n.SH TECLAS\n");
    EXPECT_NE(start, std::string::npos) << "no section TECLAS";
    if (start == std::string::npos) return {};
    const size_t end = page.find("\n.SH ", start + 1);
    std::string section = page.substr(start, end - start);
    section = std::regex_replace(section, std::regex(R"(\\-)"), "-");
    section = std::regex_replace(section, std::regex(R"(\\&)"), "");
    std::vector<std::string> out;
    const std::regex quoted(R"re(^\.(SS|B) "(.*)"$)re");
    bool inPlaces = false;
    size_t at = 0;
    while (at < section.size()) {
        size_t nl = section.find('\n', at);
        if (nl == std::string::npos) nl = section.size();
        const std::string line = section.substr(at, nl - at);
        at = nl + 1;
        std::smatch m;
        if (std::regex_match(line, m, quoted)) {
            inPlaces = true;
            out.push_back((m[1] == "SS" ? "place: " : "keys: ") + m[2].str());
        } else if (inPlaces && !line.empty() && line[0] != '.') {
            out.push_back("action: " + line);
        }
    }
    return out;
}

TEST(KeyTable, TheManPageListsEveryPlaceAndKeyInTheTablesOrder) {
    expectSameLines(manKeys(), keyTableLines(), "the manual page's keys");
}

}  // namespace
}  // namespace dorvan
