#include "runtime/console/locale_text.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <string>

#include "runtime/codepage/ascii_fallback.hpp"
#include "runtime/codepage/codepage.hpp"

namespace dorvan {

bool localeIsUtf8() {
    const char* cs = nl_langinfo(CODESET);
    const std::string c = cs ? cs : "";
    return c == "UTF-8" || c == "utf8";
}

std::string utf8ToLocale(std::string_view utf8) {
    if (localeIsUtf8()) return std::string(utf8);
    const char* cs = nl_langinfo(CODESET);
    iconv_t cd = iconv_open(cs && *cs ? cs : "ANSI_X3.4-1968", "UTF-8");
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        char32_t c = 0;
        if (!decodeUtf8(utf8, i, c)) {
            out += '?';
            if (i == start) ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            continue;
        }
        std::string one(utf8.substr(start, i - start));
        char* src = one.data();
        size_t left = one.size();
        char buf[16];
        char* dst = buf;
        size_t room = sizeof buf;
        if (cd != reinterpret_cast<iconv_t>(-1) &&
            iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1)) {
            out.append(buf, static_cast<size_t>(dst - buf));
        } else {
            // Not in the locale's set: the nearest ASCII, as the screen shows it.
            std::optional<uint8_t> b = unicodeToCp437(c);
            out += b ? asciiFallback(*b) : '?';
        }
    }
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    return out;
}

}  // namespace dorvan
