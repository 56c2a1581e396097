// Alt+F3 and F4: a text searched through every subject of the course, the
// lines that hold it listed, and the one chosen read in its own subject.
#include <memory>

#include "help/help.hpp"
#include "help/history.hpp"
#include "help/topic_search.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/codepage/reference_name.hpp"
#include "runtime/console/achoice.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/tables/data_dir.hpp"
#include "runtime/tables/file_io.hpp"
#include "runtime/tables/table.hpp"
#include "runtime/tables/table_error.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

struct CourseHit {
    std::string cTable;
    int nTopic = 0;
    int nLine = 0;
    std::string cLabel;  // TABLA: título: línea
};

// Every line of every subject that holds the text, subject by subject in
// the order of the menus, topic by topic.
std::vector<CourseHit> findInCourse(const std::string& cText) {
    std::vector<CourseHit> hits;
    TextFinder finder = smartFinder(cText);
    MemoScan scan;
    for (std::string_view name : kSubjectNames) {
        const std::string path = dataTablePath(name);
        if (!fileExists(resolveTableFile(path, ".DBF"))) continue;  // not installed
        Table t;
        try {
            t.open(path, true, true);
            const int title = t.fieldPos("TITULO"), text = t.fieldPos("TEXTO");
            if (title < 0 || text < 0) continue;
            findTopics(
                t, text, 1, t.lastRec(), cText, finder,
                [&](uint32_t rec, const std::string& body) {
                    t.goTo(rec);
                    const std::string head =
                        std::string(name) + ": " + RTRIM(t.getText(title)) + ": ";
                    size_t start = 0;
                    for (int line = 1;; ++line) {
                        size_t cr = body.find('\r', start);
                        std::string_view l(body.data() + start,
                                           (cr == std::string::npos ? body.size() : cr) - start);
                        if (finder.find(l) != TextFinder::npos)
                            hits.push_back({std::string(name), static_cast<int>(rec), line,
                                            head + ALLTRIM(hlpPlainLine(std::string(l)))});
                        if (cr == std::string::npos) break;
                        start = std::min(cr + 2, body.size());
                    }
                    return false;
                },
                &scan);
        } catch (const TableError& e) {
            RAISEERROR(e.info);
        }
    }
    return hits;
}

}  // namespace

std::optional<int> HLPCURSO(HelpState& st, const HelpPlace& from) {
    CallFrame frame("HLPCURSO");
    HelpModule& m = HelpModule::get();
    ConsoleGuard keep(ConsoleGuard::SCREEN | ConsoleGuard::COLOR);
    std::string cText = PADR(m.cCourseFind, 30);
    hlpReadText("Buscar en todo el curso", cText);
    if (LASTKEY() == K_ESC) return std::nullopt;
    m.cCourseFind = ALLTRIM(cText);
    std::vector<CourseHit> hits;
    if (!m.cCourseFind.empty()) hits = findInCourse(m.cCourseFind);
    if (hits.empty()) {
        ALERT(CP850("La Expresión: ") + m.cCourseFind + " ;; NO EXISTE");
        m.cCourseFind.clear();
        return std::nullopt;
    }
    std::vector<std::string> items;
    for (const auto& h : hits) items.push_back(h.cLabel);
    const std::string cTitle =
        std::to_string(hits.size()) + (hits.size() == 1 ? CP850(" línea") : CP850(" líneas"));
    int nChosen = 1;
    while (true) {
        SETCOLOR("W+/B, W+/N");
        WINDOW(3, 2, 21, 77, 0, cTitle, std::string("W+/B"));
        nChosen = ACHOICE(4, 3, 20, 76, items, {}, nChosen);
        if (nChosen == 0) return std::nullopt;
        const CourseHit& h = hits[nChosen - 1];
        HelpStart at;
        at.nTopic = h.nTopic;
        at.nFind = h.nLine;
        at.cFind = m.cCourseFind;
        // Leaving the hit's subject comes back to the list; Back goes on to
        // where the search started.
        if (std::optional<int> answer = hlpExcursion(st, from, h.cTable, at)) return answer;
    }
}

}  // namespace dorvan
