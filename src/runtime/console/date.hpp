#pragma once
// Dates of the Gregorian calendar applied to every year.
#include <cstdint>

namespace dorvan {

struct Date {
    int32_t jd = 0;  // Julian day number; 0 is the empty date
    bool empty() const { return jd == 0; }
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

// Empty date when the day does not exist.
Date DMYDATE(int nDay, int nMonth, int nYear);
int YEAR(Date d);
int MONTH(Date d);
int DAY(Date d);
int DOW(Date d);  // 1 Sunday .. 7 Saturday; 0 for the empty date
bool ISLEAP(int nYear);
int DAYSINMONTH(int nMonth, int nYear);

}  // namespace dorvan
