// Searching a text through the following topics, and the related topics.
#include <algorithm>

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

int HLPBUSCAR(int nTopic, HelpState& st) {
    CallFrame frame("HLPBUSCAR");
    st.NFIND = 0;
    st.CFIND = PADR(st.CFIND, 30);
    ConsoleGuard keep(ConsoleGuard::SCREEN);
    SETCURSOR(1);
    WINDOW(9, 23, 13, 56, 0, CP850("Expresión a buscar"), std::string("W+/B"));
    std::vector<GetField> getList{GETNEW(
        11, 25, [&st] { return st.CFIND; }, [&st](const std::string& v) { st.CFIND = v; },
        "CFIND")};
    READMODAL(getList);
    SETCURSOR(0);
    DEVPOS(12, 33);
    DEVOUT("B U S C A N D O", "W+*/W");
    if (LASTKEY() == K_ESC) return nTopic;
    st.CFIND = ALLTRIM(st.CFIND);
    if (!st.CFIND.empty()) {
        TextFinder finder = smartFinder(st.CFIND);
        // The same text again where it was last found goes on after that hit.
        bool again = st.CFIND == st.cFound && nTopic == st.nFoundTopic;
        int found = 0;
        auto stop = [&](int rec, int line) {
            found = rec;
            st.NFIND = line;
            st.cFound = st.CFIND;
            st.nFoundTopic = rec;
            st.nFoundLine = line;
        };
        if (nTopic >= 1 && nTopic <= st.NULTIMO) {
            DBGOTO(nTopic);
            std::string text = HARDCR(FIELDTEXT("TEXTO"));
            if (int line = hitLine(text, finder, again ? st.nFoundLine + 1 : 1)) stop(nTopic, line);
        }
        int field = FIELDPOS("TEXTO") - 1;
        while (!found && nTopic < st.NULTIMO && field >= 0) {
            try {
                findTopics(WorkArea::get().table, field,
                           static_cast<uint32_t>(std::max(nTopic + 1, 1)),
                           static_cast<uint32_t>(st.NULTIMO), st.CFIND, finder,
                           [&](uint32_t rec, const std::string& text) {
                               int line = hitLine(text, finder);
                               if (line) stop(static_cast<int>(rec), line);
                               return line != 0;
                           });
                break;
            } catch (const TableError& e) {
                ErrorChoice c = RAISEERROR(e.info);
                if (c != ErrorChoice::Retry || !e.info.canRetry) break;
            }
        }
        if (found) {
            DBGOTO(found);
            return found;
        }
    }
    ALERT(CP850("La Expresión: ") + st.CFIND + " ;; NO EXISTE");
    st.CFIND = SPACE(30);
    // Typed again after this, the text is a new search from the top.
    st.cFound.clear();
    st.nFoundTopic = st.nFoundLine = 0;
    return nTopic;
}

int HLPADEMAS(int nTopic, const HelpState& st) {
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
        std::string wanted = titleUpper(ALLTRIM(aTopics[choice - 1]));
        for (int rec = 1; rec <= st.NULTIMO; ++rec) {
            DBGOTO(rec);
            if (titleUpper(ALLTRIM(FIELDTEXT("TITULO"))) == wanted) {
                answer = rec;
                break;
            }
        }
    }
    if (answer == nTopic || answer == 0) DBGOTO(nTopic);
    return answer;
}

}  // namespace dorvan
