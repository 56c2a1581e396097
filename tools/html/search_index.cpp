#include "search_index.hpp"

#include <cstdio>

#include "markup.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/tables/tables.hpp"
#include "topic_lines.hpp"

namespace dorvan {

std::string jsString(const std::string& utf8) {
    std::string out = "\"";
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t c = 0;
        if (!decodeUtf8(utf8, i, c)) c = 0xFFFD;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c >= 0x20 && c < 0x7F && c != '<') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c & 0xFFFF));
            out += buf;
        }
    }
    return out + "\"";
}

std::string searchIndexScript(const std::vector<SiteSubject>& subjects) {
    std::string m, t, x;
    for (size_t s = 0; s < subjects.size(); ++s) {
        const auto& sub = subjects[s];
        if (s) m += ",";
        m += "[" + jsString(sub.table) + "," + jsString(sub.label) + "]";
        const auto& topics = sub.source->topics;
        for (size_t k = 0; k < topics.size(); ++k) {
            if (!t.empty()) {
                t += ",\n";
                x += ",\n";
            }
            t += "[" + std::to_string(s) + "," + jsString(sub.addresses[k]) + "," +
                 jsString(cp437ToUtf8(trimmedTitle(topics[k].titulo))) + "]";
            std::string text;
            bool first = true;
            for (const auto& line : memoLines(topics[k].texto)) {
                if (!first) text += "\n";
                text += visibleText(line);
                first = false;
            }
            x += jsString(text);
        }
    }
    return "// Every visible line of every topic, for the search page.\n"
           "var DORVAN_INDICE = {\"m\": [" +
           m + "],\n\"t\": [\n" + t + "],\n\"x\": [\n" + x + "]};\n";
}

}  // namespace dorvan
