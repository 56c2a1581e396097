#include "reference/browser.hpp"

#include <utility>

#include "mouse/keywait.hpp"
#include "mouse/mouse.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/tables/tables.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

// A column reading and writing one field of the current table. Dates show
// and edit in the date format; the other types as the table stores them.
TBColumn fieldColumn(const std::string& cHeading, const std::string& cField) {
    FieldBlock fb = FIELDBLOCK(cField);
    TBColumn col = TBCOLUMNNEW(cHeading, [fb](const std::optional<std::string>& value) {
        if (value) {
            if (fb.type == 'D')
                fb.putDate(CTOD(*value));
            else
                fb.put(*value);
        }
        return fb.type == 'D' ? DTOC(fb.getDate()) : fb.get();
    });
    col.type = fb.type;
    return col;
}

using Movement = TBrowse& (TBrowse::*)();

const std::pair<int, Movement> kBrowseKeys[] = {
    {K_DOWN, &TBrowse::down},         {K_UP, &TBrowse::up},
    {K_PGDN, &TBrowse::pageDown},     {K_PGUP, &TBrowse::pageUp},
    {K_CTRL_PGUP, &TBrowse::goTop},   {K_CTRL_PGDN, &TBrowse::goBottom},
    {K_RIGHT, &TBrowse::right},       {K_LEFT, &TBrowse::left},
    {K_HOME, &TBrowse::home},         {K_END, &TBrowse::end},
    {K_CTRL_LEFT, &TBrowse::panLeft}, {K_CTRL_RIGHT, &TBrowse::panRight},
    {K_CTRL_HOME, &TBrowse::panHome}, {K_CTRL_END, &TBrowse::panEnd},
};

}  // namespace

bool BRWTECLADO(int nKey, TBrowse& oBrowse) {
    for (const auto& [key, move] : kBrowseKeys)
        if (key == nKey) {
            (oBrowse.*move)();
            return true;
        }
    return false;
}

void BRWESTABIL(TBrowse& oBrowse) {
    DISPBEGIN();
    while (!oBrowse.stabilize()) {
    }
    DISPEND();
}

void DBFBROWSE(int nTop, int nLeft, int nBottom, int nRight,
               const std::vector<std::string>& aFields, const std::vector<std::string>& aHeadings,
               std::optional<bool> lEdit, const Block& bIdle) {
    CallFrame frame("DBFBROWSE");
    bool lAppend = false;
    ConsoleGuard keep(ConsoleGuard::CURSOR);
    SETCURSOR(0);
    const bool edit = lEdit.value_or(true);
    XSAVESCR();

    TBrowse oBrowse = TBROWSENEW(nTop + 1, nLeft + 1, nBottom - 1, nRight - 1);
    for (size_t i = 0; i < aFields.size(); ++i)
        oBrowse.addColumn(
            fieldColumn(i < aHeadings.size() ? aHeadings[i] : std::string(), aFields[i]));

    WINDOW(nTop, nLeft, nBottom, nRight, 1, " VER ", "W+/BG", 1);

    oBrowse.colorSpec = "W+/W, W+/N";
    oBrowse.headSep = "\xC4\xC2\xC4";
    oBrowse.colSep = " \xB3 ";
    oBrowse.goTopBlock = [] { DBGOTOP(); };
    oBrowse.goBottomBlock = [] { DBGOBOTTOM(); };
    oBrowse.skipBlock = [&lAppend](int n) { return ADEAPPEND(n, lAppend); };

    while (true) {
        BRWESTABIL(oBrowse);
        if (oBrowse.hitTop) TONE(400, 3);
        if (oBrowse.hitBottom) {
            TONE(400, 3);
            lAppend = true;
        }
        int nKey = MSKEYWAIT(0, bIdle);
        if (BRWTECLADO(nKey, oBrowse)) continue;
        if (nKey == 0) {
            // Exactly one of the two buttons down, on the grid.
            int nStatus = MSSTATUS();
            int nRow = MSROW(), nCol = MSCOL();
            if ((nStatus == 1 || nStatus == 2) && nRow >= nTop + 1 && nRow <= nBottom - 1 &&
                nCol >= nLeft + 1 && nCol <= nRight - 1) {
                oBrowse.rowPos = nRow - (nTop + 2);
                oBrowse.refreshAll();
            }
        } else if (nKey == K_ESC) {
            break;
        } else if ((nKey == K_DEL || nKey == K_INS) && DBREADONLY()) {
            ALERT("NO PUEDE MODIFICAR DATOS;;EN LAS CONSULTAS PARCIALES");
        } else if (nKey == K_DEL) {
            DBFDELETE();
            oBrowse.refreshAll();
        } else if (nKey == K_INS) {
            DBFAPPEND();
            oBrowse.refreshAll();
        } else if (nKey == K_ENTER) {
            if (!edit)
                ALERT("NO PUEDE MODIFICAR DATOS;;EN LAS CONSULTAS PARCIALES");
            else
                BRWEDIT(oBrowse, lAppend);
        }
    }

    XRESTSCR();
}

}  // namespace dorvan
