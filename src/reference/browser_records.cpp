// Deleting and appending records, and the skip routine with append mode.
#include "reference/browser.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/tables/tables.hpp"
#include "screen/window.hpp"

namespace dorvan {

void DBFDELETE() {
    if (ALERT("Borrar Registro", {CP850("Sí"), "No"}) != 1) return;
    ConsoleGuard keep(ConsoleGuard::SCREEN);
    WINDOW(10, 30, 13, 51, 0);
    DEVPOS(11, 32);
    DEVOUT("Espere, por favor.");
    DEVPOS(12, 32);
    DEVOUT("Procesando datos.");
    const int nRecord = RECNO();
    const int nBefore = LASTREC();
    DBDELETE();
    if (!DELETED()) return;  // not even marked: nothing changed
    // All or nothing: a pack that did not go through takes the mark back.
    DeletionMark mark(nRecord);
    DBPACK();
    if (LASTREC() < nBefore) mark.keep();
}

void DBFAPPEND() {
    if (ALERT(CP850("Añadir Registro"), {CP850("Sí"), "No"}) == 1) DBAPPEND();
}

int ADEAPPEND(int nSkip, bool& lAppend) {
    int nSkipped = 0;
    if (LASTREC() == 0) return 0;
    if (nSkip == 0) {
        DBSKIP(0);
        return 0;
    }
    const bool phantom = RECNO() == LASTREC() + 1;
    if (nSkip > 0) {
        if (phantom) return 0;
        while (nSkipped < nSkip) {
            DBSKIP(1);
            if (DBEOF()) {
                if (lAppend) {
                    ++nSkipped;  // onto the empty record past the last
                } else {
                    lAppend = false;
                    DBSKIP(-1);
                }
                break;
            }
            ++nSkipped;
        }
        return nSkipped;
    }
    while (nSkipped > nSkip) {
        DBSKIP(-1);
        if (BOF()) break;
        lAppend = false;
        --nSkipped;
    }
    return nSkipped;
}

}  // namespace dorvan
