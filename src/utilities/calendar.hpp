#pragma once
// The perpetual calendar and its month arithmetic, from January 100 to
// December 2999.
#include <string>

#include "runtime/console/console.hpp"

namespace dorvan {

// One month at a time, Monday first; nRow is the row of the month's name and
// nCol the column of the first weekday. bIdle runs while it waits.
void CALENDARIO(int nRow, int nCol, Block bIdle = {});

// Weekday of the first day of dDate's month, Monday 1 .. Sunday 7.
int DIASEMANA(Date dDate);
int NUMDIAS(Date dDate);
std::string NOMBREMES(Date dDate);
// First day of the next or previous month or year's same month; at the ends
// of the range, the first day of dDate's own month.
Date MESINCR(Date dDate);
Date MESDECR(Date dDate);
Date ANYINCR(Date dDate);
Date ANYDECR(Date dDate);

}  // namespace dorvan
