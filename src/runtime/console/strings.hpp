#pragma once
// The string helpers of the language, on single-byte text.
#include <string>
#include <string_view>

namespace dorvan {

std::string PADC(std::string_view s, int n, char fill = ' ');
std::string PADL(std::string_view s, int n, char fill = ' ');
std::string PADR(std::string_view s, int n, char fill = ' ');
std::string REPLICATE(std::string_view s, int n);
std::string SPACE(int n);
std::string LTRIM(std::string_view s);
std::string RTRIM(std::string_view s);
std::string ALLTRIM(std::string_view s);
// STR: right-aligned in nLen columns with nDec decimals (rounded); "*" filled
// when it does not fit. nLen < 0: 10 columns (or more for large numbers).
std::string STR(double n, int nLen = -1, int nDec = 0);
std::string STRZERO(double n, int nLen = 10, int nDec = 0);
std::string UPPER(std::string_view s);  // a-z only, as the language does
std::string LOWER(std::string_view s);
std::string SUBSTR(std::string_view s, int nStart, int nCount = -1);  // 1-based
std::string LEFT(std::string_view s, int n);
std::string RIGHT(std::string_view s, int n);
int AT(std::string_view cSearch, std::string_view s);  // 1-based, 0 when absent
std::string STRTRAN(std::string_view s, std::string_view cFrom, std::string_view cTo = "");
double VAL(std::string_view s);
std::string CHR(int n);
int ASC(std::string_view s);

}  // namespace dorvan
