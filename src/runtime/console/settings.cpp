// SET values, today's date and the time.
#include <cctype>
#include <cstdio>

#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

namespace {

std::string upper(std::string_view s) {
    std::string r(s);
    for (auto& ch : r) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return r;
}

std::string onOff(bool b) {
    return b ? "ON" : "OFF";
}

}  // namespace

std::string SET(int nSet, std::optional<std::string_view> cValue) {
    Console& con = Console::get();
    std::string previous;
    switch (nSet) {
        case SET_DATEFORMAT:
            previous = con.dateFormat;
            if (cValue) con.dateFormat = std::string(*cValue);
            break;
        case SET_CENTURY:
            previous = onOff(con.century);
            if (cValue) {
                con.century = upper(*cValue) == "ON";
                // Dates keep their order, with two or four digits of year.
                std::string f = con.dateFormat;
                auto p = upper(f).find("YYYY");
                if (con.century && p == std::string::npos) {
                    p = upper(f).find("YY");
                    if (p != std::string::npos) f = f.substr(0, p) + "yy" + f.substr(p);
                } else if (!con.century && p != std::string::npos) {
                    f.erase(p, 2);
                }
                con.dateFormat = f;
            }
            break;
        case SET_DEVICE:
            previous = con.device;
            if (cValue) {
                std::string v = upper(*cValue);
                std::string now = v.rfind("PRINT", 0) == 0 ? "PRINTER" : "SCREEN";
                con.device = now;
            }
            break;
        case SET_SCOREBOARD:
            previous = onOff(con.scoreboard);
            if (cValue) con.scoreboard = upper(*cValue) == "ON";
            break;
        default:
            break;
    }
    return previous;
}

Date DATE() {
    WallTime t = Console::get().display().wallNow();
    return DMYDATE(t.day, t.month, t.year);
}

std::string TIME() {
    WallTime t = Console::get().display().wallNow();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
    return buf;
}

std::string DTOC(Date dDate) {
    std::string f = Console::get().dateFormat;
    std::string up = upper(f);
    std::string out = f;
    for (auto& ch : out)
        if (std::isalpha(static_cast<unsigned char>(ch))) ch = ' ';
    if (dDate.empty()) return out;
    auto fill = [&](const char* token, int value) {
        auto p = up.find(token);
        if (p == std::string::npos) return;
        size_t n = std::char_traits<char>::length(token);
        std::string digits = std::to_string(value);
        if (digits.size() < n) digits = std::string(n - digits.size(), '0') + digits;
        out.replace(p, n, digits.substr(digits.size() - n));
    };
    if (up.find("YYYY") != std::string::npos)
        fill("YYYY", YEAR(dDate));
    else
        fill("YY", YEAR(dDate) % 100);
    fill("MM", MONTH(dDate));
    fill("DD", DAY(dDate));
    return out;
}

Date CTOD(std::string_view cDate) {
    std::string up = upper(Console::get().dateFormat);
    auto field = [&](const char* token, int& value) -> bool {
        auto p = up.find(token);
        if (p == std::string::npos) return false;
        size_t n = std::char_traits<char>::length(token);
        if (p + n > cDate.size()) return false;
        value = 0;
        bool any = false;
        for (size_t i = p; i < p + n; ++i) {
            char ch = cDate[i];
            if (ch == ' ') continue;
            if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
            value = value * 10 + (ch - '0');
            any = true;
        }
        return any;
    };
    int d = 0, m = 0, y = 0;
    bool four = up.find("YYYY") != std::string::npos;
    if (!field("DD", d) || !field("MM", m) || !field(four ? "YYYY" : "YY", y)) return Date{};
    if (!four) y += 1900;
    return DMYDATE(d, m, y);
}

}  // namespace dorvan
