#include "runtime/console/picture.hpp"

#include <cctype>
#include <cmath>

#include "runtime/console/strings.hpp"

namespace dorvan {

namespace {

// Splits "@! 999" into its function part and its template.
void split(std::string_view pic, std::string& funcs, std::string& tmpl) {
    funcs.clear();
    tmpl.assign(pic);
    if (!pic.empty() && pic[0] == '@') {
        auto sp = pic.find(' ');
        funcs.assign(pic.substr(1, sp == std::string_view::npos ? std::string_view::npos : sp - 1));
        tmpl = sp == std::string_view::npos ? "" : std::string(pic.substr(sp + 1));
        for (auto& ch : funcs) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
}

}  // namespace

std::string TRANSFORM(double nValue, std::string_view cPicture) {
    std::string funcs, tmpl;
    split(cPicture, funcs, tmpl);
    if (tmpl.empty()) {
        std::string s = STR(nValue);
        return funcs.find('B') != std::string::npos ? LTRIM(s) : s;
    }
    int digitsBefore = 0, digitsAfter = 0;
    auto dot = tmpl.find('.');
    for (size_t i = 0; i < tmpl.size(); ++i) {
        char ch = tmpl[i];
        if (ch == '9' || ch == '#')
            (dot != std::string::npos && i > dot ? digitsAfter : digitsBefore)++;
    }
    int width = digitsBefore + (dot != std::string::npos ? digitsAfter + 1 : 0);
    std::string num = STR(nValue, width, digitsAfter);
    if (num.find('*') != std::string::npos) return std::string(tmpl.size(), '*');
    // Lay the digits into the template from the right, dropping commas left of the number.
    std::string out(tmpl.size(), ' ');
    int ni = static_cast<int>(num.size()) - 1;
    for (int i = static_cast<int>(tmpl.size()) - 1; i >= 0; --i) {
        char t = tmpl[i];
        if (t == '9' || t == '#' || t == '.') {
            out[i] = ni >= 0 ? num[ni--] : ' ';
        } else if (t == ',') {
            bool more = ni >= 0 && num[ni] != ' ' && num[ni] != '-';
            out[i] = more ? ',' : ' ';
        } else {
            out[i] = t;
        }
    }
    if (funcs.find('B') != std::string::npos) out = PADR(LTRIM(out), static_cast<int>(out.size()));
    return out;
}

std::string TRANSFORM(std::string_view cText, std::string_view cPicture) {
    std::string funcs, tmpl;
    split(cPicture, funcs, tmpl);
    std::string s(cText);
    if (funcs.find('!') != std::string::npos) s = UPPER(s);
    if (tmpl.empty()) return s;
    std::string out;
    size_t si = 0;
    for (char t : tmpl) {
        if (t == 'X' || t == '9' || t == '#' || t == 'A' || t == 'N' || t == 'L' || t == 'Y' ||
            t == '!') {
            char ch = si < s.size() ? s[si++] : ' ';
            if (t == '!') ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            out += ch;
        } else {
            out += t;
        }
    }
    return out;
}

}  // namespace dorvan
