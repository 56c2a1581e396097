#pragma once
// Dates of the Gregorian calendar applied to every year; header-only, so
// the table files and the console share them without a library.
#include <cstdint>

namespace dorvan {

struct Date {
    int32_t jd = 0;  // Julian day number; 0 is the empty date
    bool empty() const { return jd == 0; }
    bool operator==(const Date&) const = default;
    auto operator<=>(const Date&) const = default;
};

namespace date_detail {

// Julian day number of a day of the proleptic Gregorian calendar.
inline int32_t toJulian(int y, int m, int d) {
    int a = (14 - m) / 12;
    int yy = y + 4800 - a;
    int mm = m + 12 * a - 3;
    return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

inline void fromJulian(int32_t jd, int& y, int& m, int& d) {
    int a = jd + 32044;
    int b = (4 * a + 3) / 146097;
    int c = a - 146097 * b / 4;
    int dd = (4 * c + 3) / 1461;
    int e = c - 1461 * dd / 4;
    int mm = (5 * e + 2) / 153;
    d = e - (153 * mm + 2) / 5 + 1;
    m = mm + 3 - 12 * (mm / 10);
    y = 100 * b + dd - 4800 + mm / 10;
}

}  // namespace date_detail

inline bool ISLEAP(int nYear) {
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

inline int DAYSINMONTH(int nMonth, int nYear) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12) return 0;
    return nMonth == 2 && ISLEAP(nYear) ? 29 : days[nMonth - 1];
}

// Empty date when the day does not exist.
inline Date DMYDATE(int nDay, int nMonth, int nYear) {
    if (nYear < 1 || nYear > 9999 || nMonth < 1 || nMonth > 12) return Date{};
    if (nDay < 1 || nDay > DAYSINMONTH(nMonth, nYear)) return Date{};
    return Date{date_detail::toJulian(nYear, nMonth, nDay)};
}

inline int YEAR(Date d) {
    if (d.empty()) return 0;
    int y, m, dd;
    date_detail::fromJulian(d.jd, y, m, dd);
    return y;
}

inline int MONTH(Date d) {
    if (d.empty()) return 0;
    int y, m, dd;
    date_detail::fromJulian(d.jd, y, m, dd);
    return m;
}

inline int DAY(Date d) {
    if (d.empty()) return 0;
    int y, m, dd;
    date_detail::fromJulian(d.jd, y, m, dd);
    return dd;
}

// 1 Sunday .. 7 Saturday; 0 for the empty date.
inline int DOW(Date d) {
    if (d.empty()) return 0;
    return (d.jd + 1) % 7 + 1;
}

}  // namespace dorvan
