#pragma once
// The printer: positioned output while the device is "PRINTER" is collected
// and handed to the system's spooler as one job by printerFlush().
#include <functional>
#include <string>
#include <string_view>

namespace dorvan {

bool ISPRINTER();
void SETPRC(int nRow, int nCol);
int PROW();
int PCOL();
void EJECT();
void printerMoveTo(int nRow, int nCol);
void printerWrite(std::string_view cText);
// How long the spooler (or a printer device) is given to take a job.
constexpr double kSpoolerLimit = 30;
// Told, once a second while the job waits, the seconds waited so far and
// the limit; told (limit, limit) when the limit is reached.
using PrintWait = std::function<void(int nSeconds, int nLimit)>;
// What the spooler is given unless DORVAN_PRINT=raw: the code page 850
// bytes as UTF-8 text that any printer's text filter prints, the page
// layout's carriage returns, line feeds and form feeds kept.
std::string printerText(std::string_view cBytes);
// Sends what was printed to the spooler (as text, or the code page 850
// bytes with DORVAN_PRINT=raw), or appends the code page 850 bytes to the
// file or device named by DORVAN_PRINTER; false when it could not be sent. Never blocks: a
// spooler or device that does not take the job in time is given up (the
// spooler's processes are stopped), and a regular file that could not take
// the whole job is left as it was.
bool printerFlush(const PrintWait& onWait = {});

}  // namespace dorvan
