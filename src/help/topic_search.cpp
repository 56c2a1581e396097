#include "help/topic_search.hpp"

#include "runtime/codepage/fold.hpp"
#include "runtime/tables/memo_scan.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

TextFinder smartFinder(std::string_view cText) {
    for (unsigned char c : cText)
        if (cp850IsUpper(c)) return TextFinder(cText);
    return TextFinder(cText, &cp850FoldTable());
}

int hitLine(std::string_view cText, const TextFinder& finder, int nFromLine) {
    if (finder.empty()) return 0;
    size_t start = 0;
    int line = 1;
    for (; line < nFromLine; ++line) {
        size_t cr = cText.find('\r', start);
        if (cr == std::string_view::npos) return 0;  // no such line
        start = std::min(cr + 2, cText.size());
    }
    size_t p = finder.find(cText, start);
    if (p == TextFinder::npos) return 0;
    while (true) {
        size_t cr = cText.find('\r', start);
        while (cr != std::string_view::npos && cr < p) {  // lines before the hit
            start = std::min(cr + 2, cText.size());
            ++line;
            cr = cText.find('\r', start);
        }
        if (cr == std::string_view::npos || p + finder.size() <= cr) return line;
        // The hit runs over the line break: look again from the next line.
        start = std::min(cr + 2, cText.size());
        ++line;
        p = finder.find(cText, start);
        if (p == TextFinder::npos) {
            for (cr = cText.find('\r', start); cr != std::string_view::npos;
                 cr = cText.find('\r', start)) {
                start = std::min(cr + 2, cText.size());
                ++line;
            }
            return line;
        }
    }
}

void findTopics(Table& t, int nField, uint32_t nFirst, uint32_t nLast, std::string_view cNeedle,
                const TextFinder& finder,
                const std::function<bool(uint32_t, const std::string&)>& onTopic, MemoScan* pScan) {
    if (finder.empty()) return;
    auto judge = [&](uint32_t rec, std::string_view raw) {
        std::string text;
        if (raw.empty()) {
            t.goTo(rec);
            text = HARDCR(t.getText(nField));
        } else {
            text = HARDCR(raw);
        }
        if (finder.find(text) == TextFinder::npos) return false;
        return onTopic(rec, text);
    };
    if (MemoScan::rawSearchable(cNeedle)) {
        MemoScan own;
        (pScan ? *pScan : own).run(t, nField, nFirst, nLast, finder, judge);
        return;
    }
    for (uint32_t rec = nFirst; rec <= nLast && rec <= t.lastRec(); ++rec)
        if (judge(rec, {})) return;
}

}  // namespace dorvan
