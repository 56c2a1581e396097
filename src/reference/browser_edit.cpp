// Editing the cursor cell of the browser in place.
#include "reference/browser.hpp"
#include "runtime/console/get.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

void BRWEDIT(TBrowse& oBrowse, bool& lAppend) {
    const TBColumn oCol = oBrowse.getColumn(oBrowse.colPos);
    BRWESTABIL(oBrowse);
    if (lAppend && RECNO() == LASTREC() + 1) {
        DBAPPEND();
        lAppend = false;
    }
    TBColumn::Block block = oCol.block;
    std::function<std::string()> get = [block] { return block(std::nullopt); };
    if (oCol.type == 'N') {
        // Numbers are typed from the left, as they are read back.
        get = [block] {
            std::string s = block(std::nullopt);
            return PADR(LTRIM(s), static_cast<int>(s.size()));
        };
    }
    std::vector<GetField> aGetList{GETNEW(
        ROW(), COL(), get, [block](const std::string& v) { block(v); }, oCol.heading,
        "W+/W, W+/N")};
    SETCURSOR(1);
    READMODAL(aGetList);
    SETCURSOR(0);
    oBrowse.refreshAll();
}

}  // namespace dorvan
