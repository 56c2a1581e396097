#include "runtime/console/strings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace dorvan {

std::string PADC(std::string_view s, int n, char fill) {
    if (n <= 0) return "";
    if (static_cast<int>(s.size()) >= n) return std::string(s.substr(0, n));
    int total = n - static_cast<int>(s.size());
    int left = total / 2;
    return std::string(left, fill) + std::string(s) + std::string(total - left, fill);
}

std::string PADL(std::string_view s, int n, char fill) {
    if (n <= 0) return "";
    if (static_cast<int>(s.size()) >= n) return std::string(s.substr(0, n));
    return std::string(n - s.size(), fill) + std::string(s);
}

std::string PADR(std::string_view s, int n, char fill) {
    if (n <= 0) return "";
    if (static_cast<int>(s.size()) >= n) return std::string(s.substr(0, n));
    return std::string(s) + std::string(n - s.size(), fill);
}

std::string REPLICATE(std::string_view s, int n) {
    std::string r;
    if (n <= 0) return r;
    r.reserve(s.size() * n);
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

std::string SPACE(int n) {
    return n > 0 ? std::string(n, ' ') : std::string();
}

std::string LTRIM(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return std::string(s.substr(i));
}

std::string RTRIM(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string ALLTRIM(std::string_view s) {
    return LTRIM(RTRIM(s));
}

std::string STR(double n, int nLen, int nDec) {
    if (nDec < 0) nDec = 0;
    double scale = std::pow(10.0, nDec);
    // Half away from zero, as the language rounds; the small nudge keeps
    // values such as 2.675 from falling below the half through binary error.
    double r = std::round(n * scale * (1 + 1e-15)) / scale;
    if (r == 0) r = 0;  // no "-0"
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", nDec, r);
    std::string digits = buf;
    int width = nLen;
    if (width < 0) width = std::max(10, static_cast<int>(digits.size()));
    if (static_cast<int>(digits.size()) > width) return std::string(width, '*');
    return PADL(digits, width);
}

std::string STRZERO(double n, int nLen, int nDec) {
    std::string s = STR(n, nLen, nDec);
    if (s.find('*') != std::string::npos) return s;
    bool neg = s.find('-') != std::string::npos;
    for (auto& ch : s)
        if (ch == ' ' || ch == '-') ch = '0';
    if (neg) s[0] = '-';
    return s;
}

std::string UPPER(std::string_view s) {
    std::string r(s);
    for (auto& ch : r)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    return r;
}

std::string LOWER(std::string_view s) {
    std::string r(s);
    for (auto& ch : r)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    return r;
}

std::string SUBSTR(std::string_view s, int nStart, int nCount) {
    int len = static_cast<int>(s.size());
    if (nStart < 0) nStart = len + nStart + 1;
    if (nStart < 1) nStart = 1;
    if (nStart > len) return "";
    int avail = len - nStart + 1;
    if (nCount < 0 || nCount > avail) nCount = avail;
    return std::string(s.substr(nStart - 1, nCount));
}

std::string LEFT(std::string_view s, int n) {
    if (n <= 0) return "";
    return std::string(s.substr(0, n));
}

std::string RIGHT(std::string_view s, int n) {
    if (n <= 0) return "";
    if (n >= static_cast<int>(s.size())) return std::string(s);
    return std::string(s.substr(s.size() - n));
}

int AT(std::string_view cSearch, std::string_view s) {
    if (cSearch.empty()) return 0;
    auto p = s.find(cSearch);
    return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

std::string STRTRAN(std::string_view s, std::string_view cFrom, std::string_view cTo) {
    if (cFrom.empty()) return std::string(s);
    std::string r;
    size_t i = 0;
    while (true) {
        auto p = s.find(cFrom, i);
        if (p == std::string_view::npos) break;
        r.append(s.substr(i, p - i));
        r.append(cTo);
        i = p + cFrom.size();
    }
    r.append(s.substr(i));
    return r;
}

double VAL(std::string_view s) {
    std::string t(s);
    return std::strtod(t.c_str(), nullptr);
}

std::string CHR(int n) {
    return std::string(1, static_cast<char>(n & 0xFF));
}

int ASC(std::string_view s) {
    return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

}  // namespace dorvan
