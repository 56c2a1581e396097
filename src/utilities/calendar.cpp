#include "utilities/calendar.hpp"

#include "mouse/keywait.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/window.hpp"

namespace dorvan {

namespace {

constexpr int kFirstYear = 100;
constexpr int kLastYear = 2999;

const char* const kMonthNames[] = {"Enero",     "Febrero", "Marzo",     "Abril",
                                   "Mayo",      "Junio",   "Julio",     "Agosto",
                                   "Setiembre", "Octubre", "Noviembre", "Diciembre"};

// The first day of the month nMonths away from dDate's; its own month's when
// that would leave the range.
Date stepMonths(Date dDate, int nMonths) {
    const int nIndex = YEAR(dDate) * 12 + MONTH(dDate) - 1 + nMonths;
    const int nYear = nIndex / 12;
    if (nYear < kFirstYear || nYear > kLastYear) return DMYDATE(1, MONTH(dDate), YEAR(dDate));
    return DMYDATE(1, nIndex % 12 + 1, nYear);
}

void say(int nRow, int nCol, std::string_view cText) {
    DEVPOS(nRow, nCol);
    DEVOUT(cText);
}

void drawMonth(int nRow, int nCol, Date dShown, int nFirst, int nDays) {
    WINDOW(nRow - 1, nCol - 3, nRow + 17, nCol + 34, 0, "Calendario", "W+/B");
    say(nRow, nCol + 1, NOMBREMES(dShown));
    say(nRow, nCol + 27, STR(YEAR(dShown), 5));
    say(nRow + 1, nCol, " L    M    M    J    V    S    D");
    WINDOW(nRow + 2, nCol - 2, nRow + 14, nCol + 33, 1);
    say(nRow + 15, nCol, CP850(" Años: ") + "\x18 \x19           Meses: \x1B \x1A");
    say(nRow + 16, nCol + 10, "<ESC> - Salir");
    int nDayRow = nRow + 3;
    int nDayCol = nCol + (nFirst - 1) * 5;
    for (int nDay = 1; nDay <= nDays; ++nDay) {
        DEVPOS(nDayRow, nDayCol);
        DEVOUTPICT(nDay, "99");
        nDayCol += 5;
        if (nDayCol > nCol + 31) {
            nDayCol = nCol;
            nDayRow += 2;
        }
    }
}

}  // namespace

int DIASEMANA(Date dDate) {
    const int nDay = DOW(DMYDATE(1, MONTH(dDate), YEAR(dDate))) - 1;
    return nDay == 0 ? 7 : nDay;
}

int NUMDIAS(Date dDate) {
    switch (MONTH(dDate)) {
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return DMYDATE(29, 2, YEAR(dDate)).empty() ? 28 : 29;
        default:
            return 31;
    }
}

std::string NOMBREMES(Date dDate) {
    // An empty date has month 0 and no name, as CMONTH() gives.
    if (dDate.empty()) return "";
    return kMonthNames[MONTH(dDate) - 1];
}

Date MESINCR(Date dDate) {
    return stepMonths(dDate, 1);
}
Date MESDECR(Date dDate) {
    return stepMonths(dDate, -1);
}
Date ANYINCR(Date dDate) {
    return stepMonths(dDate, 12);
}
Date ANYDECR(Date dDate) {
    return stepMonths(dDate, -12);
}

void CALENDARIO(int nRow, int nCol, Block bIdle) {
    Date dShown = DATE();
    int nFirst = DIASEMANA(dShown);
    int nDays = NUMDIAS(dShown);
    ConsoleGuard keep(ConsoleGuard::SCREEN);
    SETCOLOR("W+/W");
    SETCURSOR(0);
    for (;;) {
        drawMonth(nRow, nCol, dShown, nFirst, nDays);
        const int nKey = MSKEYWAIT(0, bIdle);
        if (nKey == K_ESC) break;
        Date dNext = dShown;
        switch (nKey) {
            case K_RIGHT:
                dNext = MESINCR(dShown);
                break;
            case K_LEFT:
                dNext = MESDECR(dShown);
                break;
            case K_UP:
                dNext = ANYINCR(dShown);
                break;
            case K_DOWN:
                dNext = ANYDECR(dShown);
                break;
            default:
                break;
        }
        const bool lStep = nKey == K_RIGHT || nKey == K_LEFT || nKey == K_UP || nKey == K_DOWN;
        // At an end of the range a step stays on the same month.
        if (lStep && MONTH(dNext) == MONTH(dShown) && YEAR(dNext) == YEAR(dShown)) ERRORTONE();
        dShown = dNext;
        nFirst = DIASEMANA(dShown);
        nDays = NUMDIAS(dShown);
    }
    SETCURSOR(1);
}

}  // namespace dorvan
