#include "reference/browser.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/tables/data_dir.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

void TECLAS() {
    CallFrame frame("TECLAS");
    // An installed table is never written: the user's own copy is.
    bool viewOnly = false;
    const std::string cTable = keyTablePath("TECLAS", &viewOnly);
    if (cTable.empty()) return;
    ConsoleGuard keep(ConsoleGuard::SCREEN);
    if (viewOnly) {
        DEVPOS(24, 0);
        DEVOUT(PADC(CP850("Sin HOME ni XDG_DATA_HOME no hay copia propia: la tabla es solo de "
                          "consulta"),
                    80),
               "W+/R");
    }
    DBUSEAREA(cTable, false, viewOnly);
    if (!USED()) return;
    // An index lost or damaged is built again from the table.
    DBSETINDEX(cTable, kKeyIndexExpr);
    DBFBROWSE(5, 5, 20, 75, {"TECLA", "DEFINE", "CODIGO"},
              {"Tecla", CP850("Definición"), CP850("Código")}, false);
    DBCLOSEAREA();
}

}  // namespace dorvan
