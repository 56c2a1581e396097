// Searching a text through the following topics, and the related topics.
#include <algorithm>
#include <cstdint>

#include "help/help.hpp"
#include "help/topic_search.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/codepage/reference_name.hpp"
#include "runtime/console/achoice.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/console/get.hpp"
#include "runtime/tables/table_error.hpp"
#include "runtime/tables/tables.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

void noteFound(HelpState& st, int nRecord, int nLine) {
    st.NFIND = nLine;
    st.cFound = st.CFIND;
    st.nFoundTopic = nRecord;
    st.nFoundLine = nLine;
}

// The text of CFIND from line nFromLine of nTopic on, then in the following
// topics: the record where it is, with NFIND and the last hit noted; 0.
int findForward(int nTopic, int nFromLine, HelpState& st) {
    TextFinder finder = smartFinder(st.CFIND);
    int found = 0;
    if (nTopic >= 1 && nTopic <= st.NULTIMO) {
        DBGOTO(nTopic);
        std::string text = HARDCR(FIELDTEXT("TEXTO"));
        if (int line = hitLine(text, finder, std::max(nFromLine, 1))) {
            noteFound(st, nTopic, line);
            found = nTopic;
        }
    }
    int field = FIELDPOS("TEXTO") - 1;
    while (!found && nTopic < st.NULTIMO && field >= 0) {
        try {
            findTopics(WorkArea::get().table, field, static_cast<uint32_t>(std::max(nTopic + 1, 1)),
                       static_cast<uint32_t>(st.NULTIMO), st.CFIND, finder,
                       [&](uint32_t rec, const std::string& text) {
                           int line = hitLine(text, finder);
                           if (line) {
                               noteFound(st, static_cast<int>(rec), line);
                               found = static_cast<int>(rec);
                           }
                           return line != 0;
                       });
            break;
        } catch (const TableError& e) {
            ErrorChoice c = RAISEERROR(e.info);
            if (c != ErrorChoice::Retry || !e.info.canRetry) break;
        }
    }
    return found;
}

// The last line at or before nToLine of a text that holds the text; 0.
int lastHitLine(const std::string& cText, const TextFinder& finder, int nToLine) {
    int last = 0;
    for (int line = hitLine(cText, finder); line && line <= nToLine;
         line = hitLine(cText, finder, line + 1))
        last = line;
    return last;
}

// The text of CFIND at or before line nToLine of nTopic, then in the topics
// before it, the nearest first: the record where it is; 0.
int findBackward(int nTopic, int nToLine, HelpState& st) {
    TextFinder finder = smartFinder(st.CFIND);
    for (int rec = std::min(nTopic, st.NULTIMO); rec >= 1; --rec) {
        DBGOTO(rec);
        std::string text = HARDCR(FIELDTEXT("TEXTO"));
        if (finder.find(text) == TextFinder::npos) continue;
        if (int line = lastHitLine(text, finder, rec == nTopic ? nToLine : INT32_MAX)) {
            noteFound(st, rec, line);
            return rec;
        }
    }
    return 0;
}

// Nothing found: the alert, and the next search starts with an empty field.
int notFound(int nTopic, HelpState& st) {
    ALERT(CP850("La Expresión: ") + st.CFIND + " ;; NO EXISTE");
    st.CFIND = SPACE(30);
    // Typed again after this, the text is a new search from the top.
    st.cFound.clear();
    st.nFoundTopic = st.nFoundLine = 0;
    if (nTopic >= 1 && nTopic <= st.NULTIMO) DBGOTO(nTopic);
    return nTopic;
}

}  // namespace

void hlpReadText(const std::string& cTitle, std::string& cText) {
    SETCURSOR(1);
    WINDOW(9, 23, 13, 56, 0, cTitle, std::string("W+/B"));
    std::vector<GetField> getList{GETNEW(
        11, 25, [&cText] { return cText; }, [&cText](const std::string& v) { cText = v; },
        "CFIND")};
    READMODAL(getList);
    SETCURSOR(0);
    DEVPOS(12, 33);
    DEVOUT("B U S C A N D O", "W+*/W");
}

int HLPBUSCAR(int nTopic, HelpState& st) {
    CallFrame frame("HLPBUSCAR");
    st.NFIND = 0;
    st.CFIND = PADR(st.CFIND, 30);
    ConsoleGuard keep(ConsoleGuard::SCREEN);
    hlpReadText(CP850("Expresión a buscar"), st.CFIND);
    if (LASTKEY() == K_ESC) return nTopic;
    st.CFIND = ALLTRIM(st.CFIND);
    if (!st.CFIND.empty()) {
        // The same text again where it was last found goes on after that hit.
        bool again = st.CFIND == st.cFound && nTopic == st.nFoundTopic;
        if (int found = findForward(nTopic, again ? st.nFoundLine + 1 : 1, st)) {
            DBGOTO(found);
            return found;
        }
    }
    return notFound(nTopic, st);
}

int HLPSIGUE(int nTopic, int nFromLine, bool lForward, HelpState& st) {
    CallFrame frame("HLPSIGUE");
    st.NFIND = 0;
    st.CFIND = ALLTRIM(st.CFIND);
    if (st.CFIND.empty()) return HLPBUSCAR(nTopic, st);
    int found = lForward ? findForward(nTopic, nFromLine, st) : findBackward(nTopic, nFromLine, st);
    if (!found) return notFound(nTopic, st);
    DBGOTO(found);
    return found;
}

int HLPADEMAS(int nTopic, HelpState& st) {
    CallFrame frame("HLPADEMAS");
    ConsoleGuard keep(ConsoleGuard::COLOR);
    std::string field = FIELDTEXT("ADEMAS");
    if (ALLTRIM(field).empty()) {
        ALERT("NO HAY TEMAS RELACIONADOS");
        return nTopic;
    }
    // Pieces as they stand: blanks after a last comma are an entry too.
    std::string rest = field;
    std::vector<std::string> aTopics;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        if (comma == std::string::npos) {
            aTopics.push_back(rest);
            break;
        }
        aTopics.push_back(rest.substr(0, comma));
        rest = rest.substr(comma + 1);
    }
    SETCOLOR("W+/B, W+/N");
    std::string screen = SAVESCREEN(0, 0, MAXROW, MAXCOL);
    WINDOW(9, 10, 15, 68, 0, std::string("Seleccione Tema"), std::string("W+/B"));
    int choice = ACHOICE(10, 11, 14, 67, aTopics);
    RESTSCREEN(0, 0, MAXROW, MAXCOL, screen);
    int answer = 0;
    if (choice > 0) {
        answer = nTopic;
        const std::string& entry = aTopics[choice - 1];
        std::optional<CrossRef> cross = parseCrossRef(entry);
        if (cross && cross->subject != st.cTable) {
            st.jump = cross;  // the viewer opens it in its own subject
        } else {
            const RefKind kind = refKindOf(st.cTable);
            std::string wanted = titleUpper(ALLTRIM(entry));
            for (int rec = 1; rec <= st.NULTIMO; ++rec) {
                DBGOTO(rec);
                std::string title = FIELDTEXT("TITULO");
                if (cross ? namesTitle(cross->name, title, kind)
                          : titleUpper(ALLTRIM(title)) == wanted) {
                    answer = rec;
                    break;
                }
            }
        }
    }
    if (answer == nTopic || answer == 0) DBGOTO(nTopic);
    return answer;
}

}  // namespace dorvan
