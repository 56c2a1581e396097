#include "runtime/console/text_out.hpp"

#include <langinfo.h>

#include <cstdlib>

#include "runtime/display/term_colors.hpp"
#include "runtime/display/term_glyphs.hpp"

namespace dorvan {

namespace {

Charset localeCharset() {
    const char* codeset = nl_langinfo(CODESET);
    const std::string c = codeset ? codeset : "";
    if (c == "UTF-8" || c == "utf8") return Charset::Utf8;
    if (MB_CUR_MAX == 1 && c != "ANSI_X3.4-1968" && c != "ASCII") return Charset::Locale;
    return Charset::Ascii;
}

}  // namespace

TextOut::TextOut(bool lColours) : colours_(lColours), glyphs_(glyphBytes(localeCharset())) {}

std::string TextOut::text(std::string_view cBytes) const {
    std::string out;
    out.reserve(cBytes.size() + cBytes.size() / 4);
    for (unsigned char c : cBytes) out += glyphs_[c];
    return out;
}

std::string TextOut::colour(int nAttr) const {
    if (!colours_) return {};
    std::string out;
    // The terminal's sixteen colours: those its user has chosen to read by.
    SgrWriter(ColorMode::Ansi16)
        .change(out, lookOf(static_cast<uint8_t>(nAttr), true), Look{}, false);
    return out;
}

std::string TextOut::plain() const {
    return colours_ ? "\x1b[0m" : std::string();
}

}  // namespace dorvan
