#pragma once
// The table browser: the records of the current table as a grid in a
// framed window, with deletion, appending and editing in place; and the
// key-code table shown through it.
#include <optional>
#include <string>
#include <vector>

#include "runtime/console/console.hpp"
#include "runtime/console/tbrowse.hpp"

namespace dorvan {

// Shows TECLAS.DBF, in the order of TECLAS.NTX, with editing off.
void TECLAS();

// Browses the current table until Esc: one column per field, headed by
// aHeadings. Enter edits the cursor cell unless lEdit is false.
void DBFBROWSE(int nTop, int nLeft, int nBottom, int nRight,
               const std::vector<std::string>& aFields, const std::vector<std::string>& aHeadings,
               std::optional<bool> lEdit = std::nullopt, const Block& bIdle = {});

// Sends the movement of nKey; false when nKey is not a movement key.
bool BRWTECLADO(int nKey, TBrowse& oBrowse);
void BRWESTABIL(TBrowse& oBrowse);
void BRWEDIT(TBrowse& oBrowse, bool& lAppend);
void DBFDELETE();
void DBFAPPEND();
// The skip routine: past the last record only while lAppend is on, onto
// the empty record that Enter turns into a new one.
int ADEAPPEND(int nSkip, bool& lAppend);

}  // namespace dorvan
