// One visit to a subject: its index and its topics, until the user leaves.
#include <string>

#include "controls/button.hpp"
#include "controls/scrollbar.hpp"
#include "help/help.hpp"
#include "help/help_area.hpp"
#include "help/history.hpp"
#include "help/title_typeahead.hpp"
#include "help/viewer_buttons.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/achoice.hpp"
#include "runtime/console/console.hpp"
#include "runtime/tables/data_dir.hpp"
#include "runtime/tables/tables.hpp"
#include "screen/window.hpp"

namespace dorvan {

const std::vector<ButtonRecord>& helpButtons() {
    static const std::vector<ButtonRecord> buttons = {
        {20, 7, "  ^< <  ", std::string("Ir al tema anterior")},
        {20, 16, "  ^> >  ", std::string("Ir al tema posterior")},
        {20, 25, " ^Indice ", std::string("Ver Indice de Temas")},
        {20, 35, " ^Print  ", std::string("Imprimir Tema")},
        {20, 45, " ^Texto ", std::string("Grabar Tema en formato ASCII")},
        {20, 54, " ^Buscar ", std::string("Buscar una palabra determinada")},
        {20, 64, CP850(" ^Además "), std::string("Mostrar Temas relacionados")},
    };
    return buttons;
}

std::vector<std::string> HLPINDICE() {
    std::vector<std::string> titles;
    while (!DBEOF()) {
        titles.push_back(FIELDTEXT("TITULO"));
        DBSKIP(1);
    }
    return titles;
}

void HLPMENU() {
    SHOWMENUBU(helpButtons());
}

int HLPACHOICE(int nMode, int nElement, int /*nRowPos*/, HelpState& st, TitleTypeAhead* pTyped) {
    SCRBARRA(st.NULTIMO, nElement);
    if (pTyped && (nMode == AC_HITTOP || nMode == AC_HITBOTTOM)) pTyped->reset();
    if (pTyped && nMode == AC_IDLE) pTyped->idle();
    if (nMode == AC_EXCEPT) {
        int key = LASTKEY();
        if (key == K_ESC || key == K_ENTER) {
            if (pTyped) pTyped->reset();
            return key == K_ESC ? AC_ABORT : AC_SELECT;
        }
        if (key == K_F1) {
            HLPTECLAS();
            return AC_CONT;
        }
        if (key == K_ALT_F3 || key == K_F4) {
            if (pTyped) pTyped->reset();
            HLPCURSO(st, HelpPlace{st.cTable, 0, 1, st.nDepth});
            // Back from a hit comes to this index, or leads on past it.
            auto& pending = HelpModule::get().pendingBack;
            if (pending && pending->nDepth == st.nDepth && pending->nTopic == 0) pending.reset();
            return pending ? AC_ABORT : AC_CONT;
        }
        if (pTyped) pTyped->key(key, nElement);
        return AC_CONT;
    }
    return AC_CONT;
}

namespace {

// The share of a topic's lines read so far, on the opening window.
void hlpShowProgress(int nDone, int nCount) {
    int pct = nCount > 0 ? nDone * 100 / nCount : 0;
    DEVPOS(12, 38);
    DEVOUT(STR(pct, 3), "W+/W");
    DEVPOS(12, 41);
    DEVOUT("%", "W+/W");
}

}  // namespace

std::vector<std::string> hlpSplitLines(const std::string& cText) {
    std::vector<std::string> lines = memoLines(cText);
    int count = MLCOUNT(cText, 64);
    for (size_t done = 1; done < lines.size(); ++done)
        hlpShowProgress(static_cast<int>(done), count);
    return lines;
}

void HLPMANAGER(const std::string& cTable) {
    hlpVisit(cTable, std::nullopt);
}

void hlpVisit(const std::string& cTable, const std::optional<HelpStart>& start) {
    CallFrame frame("HLPMANAGER");
    HelpModule& m = HelpModule::get();
    HelpState st;
    st.cTable = cTable;
    std::string screen = SAVESCREEN(0, 0, MAXROW, MAXCOL);
    // Many readers may share a course: its tables are only read.
    DBUSEAREA(dataTablePath(cTable), true, true);
    DBGOBOTTOM();
    st.NULTIMO = RECNO();
    if (st.NULTIMO > LASTREC()) st.NULTIMO = LASTREC();
    DBGOTOP();
    std::vector<std::string> aTitles = HLPINDICE();

    int nTopic = 0;
    if (start) {
        nTopic = start->nTopic;
        if (!start->cName.empty()) {
            // A related entry of another subject: its topic, or nothing at all.
            ReferenceIndex names;
            for (size_t i = 0; i < aTitles.size(); ++i) names.add(cTable, aTitles[i], i + 1);
            const ReferenceIndex::Entry* e = names.find(cTable, start->cName);
            if (!e) {
                DBCLOSEALL();
                return;
            }
            nTopic = static_cast<int>(e->id);
        }
        st.NFIND = start->nFind;
        if (!start->cFind.empty()) {
            st.CFIND = st.cFound = start->cFind;
            st.nFoundTopic = nTopic;
            st.nFoundLine = start->nFind;
        }
        st.nFirstLine = start->nFirstLine;
        st.lBack = start->lBack;
    }

    SETCOLOR("N/W,W+/N");
    WINDOW(3, 4, 22, 74, 0, std::string("Help Guides"));
    WINDOW(6, 6, 18, 72, 1);
    DEVPOS(5, 6);
    DEVOUT("Indice de Materias", "W+/W,W+/N");
    HLPMENU();

    m.open.push_back(cTable);
    st.nDepth = m.open.size();
    while (nTopic >= 0) {
        if (nTopic == 0) {
            SCRBARRA(st.NULTIMO, 1);
            help_area::scroll(0);
            const int nOldWheel = SETWHEEL(3);  // the wheel moves as Up and Down
            TitleTypeAhead typed(aTitles);
            using namespace help_area;
            nTopic = ACHOICE(
                kTop, kLeft, kBottom, kRight, aTitles,
                [&st, &typed](int m, int e, int r) { return HLPACHOICE(m, e, r, st, &typed); }, 1,
                &typed.cursor);
            SETWHEEL(nOldWheel);
            if (nTopic == 0 && m.pendingBack) {
                // Back came here from a subject read over this index.
                if (m.pendingBack->nDepth != st.nDepth) break;
                nTopic = m.pendingBack->nTopic;
                st.nFirstLine = m.pendingBack->nFirstLine;
                st.lBack = true;
                m.pendingBack.reset();
                if (nTopic == 0) continue;
            } else if (nTopic == 0) {  // the index was left with Esc
                ERRORTONE();
                break;
            }
        }
        XSAVESCR();
        WINDOW(10, 30, 13, 50, 0);
        DEVPOS(11, 34);
        DEVOUT("Leyendo Ayuda", "W+/W");
        DBGOTO(nTopic);
        std::vector<std::string> aLines = hlpSplitLines(FIELDTEXT("TEXTO"));
        XRESTSCR();
        m.arrive(HelpPlace{cTable, nTopic, 1, st.nDepth}, st.lBack);
        st.lBack = false;
        nTopic = HLPSHOW(aLines, nTopic, st);
    }
    m.open.pop_back();
    DBCLOSEALL();
    RESTSCREEN(0, 0, MAXROW, MAXCOL, screen);
    SETCOLOR("W+/N");
    SETCURSOR(1);
    SETPOS(24, 0);
}

}  // namespace dorvan
