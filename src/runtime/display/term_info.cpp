#include "runtime/display/term_info.hpp"

#include <curses.h>
#include <term.h>

namespace dorvan {

namespace {

// Drops the "$<5>" delays: nothing we drive is a real teletype.
std::string stripPadding(const char* s) {
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* q = p + 2;
            while (*q && *q != '>') ++q;
            if (*q == '>') {
                p = q;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

bool present(const char* s) {
    return s != nullptr && s != reinterpret_cast<const char*>(-1);
}

}  // namespace

TermInfo::~TermInfo() {
    if (term_) {
        TERMINAL* t = static_cast<TERMINAL*>(term_);
        if (cur_term == t) set_curterm(nullptr);
        del_curterm(t);
    }
}

bool TermInfo::load(const std::string& term, int fd, std::string& error) {
    int err = 0;
    TERMINAL* before = cur_term;
    if (setupterm(term.c_str(), fd, &err) != OK) {
        set_curterm(before);
        if (err == -1)
            error = "no hay base de datos terminfo para el tipo de terminal «" + term + "» (TERM)";
        else
            error = "tipo de terminal desconocido: «" + term + "» (TERM)";
        return false;
    }
    term_ = cur_term;
    const char* c = raw("cup");
    ansiCup_ = c && std::string(c) == "\x1b[%i%p1%d;%p2%dH";
    return true;
}

const char* TermInfo::raw(const char* name) const {
    if (!term_) return nullptr;
    set_curterm(static_cast<TERMINAL*>(term_));
    const char* s = tigetstr(name);
    return present(s) ? s : nullptr;
}

std::string TermInfo::str(const char* name) const {
    const char* s = raw(name);
    return s ? stripPadding(s) : std::string();
}

bool TermInfo::flag(const char* name) const {
    if (!term_) return false;
    set_curterm(static_cast<TERMINAL*>(term_));
    return tigetflag(name) > 0;
}

int TermInfo::num(const char* name) const {
    if (!term_) return -1;
    set_curterm(static_cast<TERMINAL*>(term_));
    int n = tigetnum(name);
    return n < 0 ? -1 : n;
}

std::string TermInfo::param(const char* name, int a, int b) const {
    const char* c = raw(name);
    if (!c) return {};
    const char* s = tiparm(c, a, b);
    return s ? stripPadding(s) : std::string();
}

std::string TermInfo::cup(int row, int col) const {
    if (ansiCup_ || !term_)
        return "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
    const char* c = raw("cup");
    if (!c) return {};
    const char* s = tiparm(c, row, col);
    return s ? stripPadding(s) : std::string();
}

}  // namespace dorvan
