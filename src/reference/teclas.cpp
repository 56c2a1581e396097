#include "reference/browser.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

void TECLAS() {
    CallFrame frame("TECLAS");
    DBUSEAREA("TECLAS", false, false);
    DBSETINDEX("TECLAS");
    DBFBROWSE(5, 5, 20, 75, {"TECLA", "DEFINE", "CODIGO"},
              {"Tecla", CP850("Definición"), CP850("Código")}, false);
    DBCLOSEAREA();
}

}  // namespace dorvan
