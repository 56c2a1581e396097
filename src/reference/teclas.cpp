#include "reference/browser.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/tables/data_dir.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

void TECLAS() {
    CallFrame frame("TECLAS");
    // An installed table is never written: the user's own copy is.
    const std::string cTable = keyTablePath("TECLAS");
    if (cTable.empty()) return;
    DBUSEAREA(cTable, false, false);
    DBSETINDEX(cTable);
    DBFBROWSE(5, 5, 20, 75, {"TECLA", "DEFINE", "CODIGO"},
              {"Tecla", CP850("Definición"), CP850("Código")}, false);
    DBCLOSEAREA();
}

}  // namespace dorvan
