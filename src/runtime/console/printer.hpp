#pragma once
// The printer: positioned output while the device is "PRINTER" is collected
// and handed to the system's spooler as one job by printerFlush().
#include <string_view>

namespace dorvan {

bool ISPRINTER();
void SETPRC(int nRow, int nCol);
int PROW();
int PCOL();
void EJECT();
void printerMoveTo(int nRow, int nCol);
void printerWrite(std::string_view cText);
// Sends what was printed to the spooler; false when it could not be sent.
bool printerFlush();

}  // namespace dorvan
