#pragma once
// Text for the world outside the screen (standard output, exported files):
// in the user's locale, whose character set is read from LC_CTYPE as
// setlocale() last set it.
#include <string>
#include <string_view>

namespace dorvan {

bool localeIsUtf8();
// UTF-8 text in the locale's character set; characters it lacks become
// their nearest form ("ó" -> "o" in ASCII), or "?".
std::string utf8ToLocale(std::string_view utf8);

}  // namespace dorvan
