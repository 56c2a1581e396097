#include "runtime/display/term_keys.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"

namespace dorvan {

namespace {

// Alt+A .. Alt+Z: 256 plus the PC keyboard's scan code of the letter.
constexpr int kAltLetters[26] = {286, 304, 302, 288, 274, 289, 290, 291, 279, 292, 293, 294, 306,
                                 305, 280, 281, 272, 275, 287, 276, 278, 303, 273, 301, 277, 300};

enum Nav { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kNavCount };

// Plain, Ctrl and Alt codes of the cursor block.
constexpr int kNavCodes[kNavCount][3] = {
    {K_UP, inkey::kCtrlUp, inkey::kAltUp},    {K_DOWN, inkey::kCtrlDown, inkey::kAltDown},
    {K_LEFT, K_CTRL_LEFT, inkey::kAltLeft},   {K_RIGHT, K_CTRL_RIGHT, inkey::kAltRight},
    {K_HOME, K_CTRL_HOME, inkey::kAltHome},   {K_END, K_CTRL_END, inkey::kAltEnd},
    {K_PGUP, K_CTRL_PGUP, inkey::kAltPgUp},   {K_PGDN, K_CTRL_PGDN, inkey::kAltPgDn},
    {K_INS, inkey::kCtrlIns, inkey::kAltIns}, {K_DEL, inkey::kCtrlDel, inkey::kAltDel},
};

// xterm modifier parameter: 1 + (1 shift, 2 alt, 4 ctrl, 8 meta).
struct Mods {
    bool shift = false, alt = false, ctrl = false;
};
Mods modsOf(int param) {
    Mods m;
    if (param < 2) return m;
    int bits = param - 1;
    m.shift = bits & 1;
    m.alt = (bits & 2) || (bits & 8);
    m.ctrl = bits & 4;
    return m;
}

int navCode(Nav n, Mods m) {
    if (m.alt) return kNavCodes[n][2];
    if (m.ctrl) return kNavCodes[n][1];
    return kNavCodes[n][0];
}

int altDigitCode(char c) {
    return c == '0' ? inkey::kAlt1 + 9 : inkey::kAlt1 + (c - '1');
}

// A plain character typed with modifiers (CSI u and modifyOtherKeys forms).
int modifiedChar(int code, Mods m) {
    if (code < 0x20 || code == 0x7f) {
        if (code == 0x7f || code == 8) return m.ctrl ? inkey::kCtrlBs : K_BS;
        if (code == 13 && m.ctrl) return inkey::kCtrlEnter;
        return code;
    }
    if (code >= 0x80) return -1;
    char c = static_cast<char>(code);
    if (m.alt) {
        if (int a = altLetterCode(c)) return a;
        if (c >= '0' && c <= '9') return altDigitCode(c);
        return code;
    }
    if (m.ctrl) {
        if (c >= 'a' && c <= 'z') return c - 'a' + 1;
        if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    }
    return code;
}

// Parses "n;n;n" (empty fields are 0); sub-parameters after ':' are dropped.
std::vector<int> numbers(std::string_view p) {
    std::vector<int> out;
    int cur = 0;
    bool skipping = false;
    for (char c : p) {
        if (c == ';') {
            out.push_back(cur);
            cur = 0;
            skipping = false;
        } else if (c == ':') {
            skipping = true;
        } else if (c >= '0' && c <= '9' && !skipping) {
            cur = std::min(cur * 10 + (c - '0'), 100000);
        }
    }
    out.push_back(cur);
    return out;
}

bool isUtf8Continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

int utf8Length(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

constexpr size_t kMaxSequence = 64;

// The byte of a typed character; the glyphs of 1-31 and 127 share their
// codes with control keys (27 is Esc, 24 Down), so typing them is refused.
std::optional<uint8_t> typedByte(char32_t c) {
    auto b = unicodeToCp437(c);
    if (b && (*b < 32 || *b == 127)) return std::nullopt;
    return b;
}

}  // namespace

int altLetterCode(char c) {
    if (c >= 'a' && c <= 'z') return kAltLetters[c - 'a'];
    if (c >= 'A' && c <= 'Z') return kAltLetters[c - 'A'];
    return 0;
}

int functionKeyCode(int n, bool shift, bool ctrl, bool alt) {
    if (n >= 11 && n <= 12) {
        int base = alt ? -46 : ctrl ? -44 : shift ? -42 : -40;
        return base - (n - 11);
    }
    if (n < 1 || n > 10) return 0;
    if (alt) return -(29 + n);
    if (ctrl) return -(19 + n);
    if (shift) return -(9 + n);
    return n == 1 ? K_F1 : -(n - 1);
}

KeySequences terminfoKeys(const std::function<const char*(const char*)>& cap) {
    KeySequences out;
    auto add = [&](const char* name, int code) {
        const char* s = cap(name);
        if (s == nullptr || s == reinterpret_cast<const char*>(-1) || *s == '\0') return;
        out.emplace_back(s, code);
    };
    static constexpr struct {
        const char* name;
        Nav nav;
    } kNav[] = {{"kcuu1", kUp},   {"kcud1", kDown}, {"kcub1", kLeft}, {"kcuf1", kRight},
                {"khome", kHome}, {"kend", kEnd},   {"kpp", kPgUp},   {"knp", kPgDn},
                {"kich1", kIns},  {"kdch1", kDel},  {"ka1", kHome},   {"ka3", kPgUp},
                {"kc1", kEnd},    {"kc3", kPgDn}};
    for (const auto& k : kNav) add(k.name, kNavCodes[k.nav][0]);
    add("kcbt", K_SH_TAB);
    add("kent", K_ENTER);
    // ncurses numbers modified function keys in blocks of twelve.
    for (int i = 1; i <= 60; ++i) {
        int block = (i - 1) / 12, n = (i - 1) % 12 + 1;
        std::string name = "kf" + std::to_string(i);
        add(name.c_str(), functionKeyCode(n, block == 1, block == 2 || block == 3, block == 4));
    }
    // Extended capabilities of the xterm family: kUP5 is Ctrl+Up, and so on.
    static constexpr struct {
        const char* stem;
        Nav nav;
    } kExt[] = {{"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight}, {"kHOM", kHome},
                {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn}, {"kIC", kIns},    {"kDC", kDel}};
    for (const auto& e : kExt)
        for (int mod = 2; mod <= 8; ++mod) {
            std::string name = e.stem + std::to_string(mod);
            add(name.c_str(), navCode(e.nav, modsOf(mod)));
        }
    return out;
}

KeyDecoder::KeyDecoder() : KeyDecoder(Options{}) {}

KeyDecoder::KeyDecoder(Options o) : opt_(std::move(o)) {
    // Only escape sequences need the table; single bytes decode by rule.
    std::erase_if(opt_.sequences,
                  [](const auto& s) { return s.first.size() < 2 || s.first[0] != '\x1b'; });
}

void KeyDecoder::feed(std::string_view bytes) {
    buf_.append(bytes);
    parse(false);
}

bool KeyDecoder::next(InputEvent& ev) {
    if (out_.empty()) return false;
    ev = out_.front();
    out_.pop_front();
    return true;
}

void KeyDecoder::flush() {
    parse(true);
}

void KeyDecoder::parse(bool force) {
    while (pos_ < buf_.size()) {
        size_t used = 0;
        std::string_view rest(buf_.data() + pos_, buf_.size() - pos_);
        if (decodeOne(rest, force, used) == Step::Incomplete) break;
        pos_ += std::max<size_t>(used, 1);
    }
    if (pos_ >= buf_.size()) {
        buf_.clear();
        pos_ = 0;
    } else if (pos_ > 4096) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
}

void KeyDecoder::key(int code) {
    InputEvent ev;
    ev.type = InputEvent::Type::Key;
    ev.key = code;
    out_.push_back(ev);
}

void KeyDecoder::refused() {
    InputEvent ev;
    ev.type = InputEvent::Type::Refused;
    out_.push_back(ev);
}

KeyDecoder::Step KeyDecoder::decodeOne(std::string_view s, bool force, size_t& used) {
    const auto b = static_cast<unsigned char>(s[0]);
    if (b == 0x1b) return decodeEsc(s, force, used);
    used = 1;
    if (b == 0x7f) {
        key(K_BS);
    } else if (b == 0) {
        // Ctrl+Space: no INKEY code; 0 would read as "no key".
    } else if (b < 0x80) {
        key(b);
    } else {
        return decodeText(s, force, used);
    }
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeEsc(std::string_view s, bool force, size_t& used) {
    // The terminal's own sequences first, longest match.
    size_t best = 0;
    int bestCode = 0;
    bool longer = false;
    for (const auto& [seq, code] : opt_.sequences) {
        if (s.size() >= seq.size()) {
            if (s.compare(0, seq.size(), seq) == 0 && seq.size() > best) {
                best = seq.size();
                bestCode = code;
            }
        } else if (seq.compare(0, s.size(), s) == 0) {
            longer = true;
        }
    }
    if (best > 0) {
        used = best;
        key(bestCode);
        return Step::Done;
    }
    if (s.size() == 1) {
        if (!force) return Step::Incomplete;
        used = 1;
        key(K_ESC);
        return Step::Done;
    }
    const char c = s[1];
    if (c == '[') return decodeCsi(s, force, used);
    if (c == 'O') return decodeSs3(s, force, used);
    if (longer && !force) return Step::Incomplete;
    const auto uc = static_cast<unsigned char>(c);
    if (uc < 0x20 || uc == 0x7f || uc >= 0x80) {
        // Esc followed by another key: the Esc stands alone.
        used = 1;
        key(K_ESC);
        return Step::Done;
    }
    // Esc prefix: Alt plus the character.
    used = 2;
    if (int a = altLetterCode(c)) {
        key(a);
    } else if (c >= '0' && c <= '9') {
        key(altDigitCode(c));
    } else {
        key(uc);
    }
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeCsi(std::string_view s, bool force, size_t& used) {
    // Linux console function keys: ESC [ [ A .. E.
    if (s.size() >= 3 && s[2] == '[') {
        if (s.size() < 4) {
            if (!force) return Step::Incomplete;
            used = s.size();
            return Step::Done;
        }
        used = 4;
        if (s[3] >= 'A' && s[3] <= 'E') key(functionKeyCode(s[3] - 'A' + 1, false, false, false));
        return Step::Done;
    }
    // Legacy X10 mouse report: ESC [ M and three bytes.
    if (s.size() >= 3 && s[2] == 'M') {
        if (s.size() < 6) {
            if (!force) return Step::Incomplete;
            used = s.size();
            return Step::Done;
        }
        used = 6;
        int b = static_cast<unsigned char>(s[3]) - 32;
        int x = static_cast<unsigned char>(s[4]) - 32;
        int y = static_cast<unsigned char>(s[5]) - 32;
        mouseReport(b, x, y, (b & 3) == 3 && !(b & 32) && !(b & 64));
        return Step::Done;
    }
    size_t i = 2;
    while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x30 &&
           static_cast<unsigned char>(s[i]) <= 0x3f)
        ++i;
    size_t paramsEnd = i;
    while (i < s.size() && static_cast<unsigned char>(s[i]) >= 0x20 &&
           static_cast<unsigned char>(s[i]) <= 0x2f)
        ++i;
    if (i >= s.size()) {
        if (s.size() > kMaxSequence) {
            used = s.size();  // garbage: drop it
            return Step::Done;
        }
        if (!force) return Step::Incomplete;
        used = s.size();
        if (s.size() == 2) key('[');  // Alt+[
        return Step::Done;
    }
    const auto fin = static_cast<unsigned char>(s[i]);
    used = i + 1;
    if (fin < 0x40 || fin > 0x7e) {
        // Not a sequence after all: drop the introducer, keep what follows.
        used = i;
        return Step::Done;
    }
    std::string_view params = s.substr(2, paramsEnd - 2);
    if (!params.empty() && params[0] == '<') {
        if (fin == 'M' || fin == 'm') {
            auto n = numbers(params.substr(1));
            if (n.size() >= 3) mouseReport(n[0], n[1], n[2], fin == 'm');
        }
        return Step::Done;
    }
    if (paramsEnd != i) return Step::Done;  // intermediates: nothing of ours
    csiKey(params, static_cast<char>(fin));
    return Step::Done;
}

void KeyDecoder::csiKey(std::string_view params, char fin) {
    if (!params.empty() && (params[0] < '0' || params[0] > '9') && params[0] != ';')
        return;  // private sequences (?, >, =) are answers, not keys
    auto n = numbers(params);
    const int p0 = n[0];
    const Mods m = modsOf(n.size() >= 2 ? n[1] : 1);
    switch (fin) {
        case 'A':
            key(navCode(kUp, m));
            return;
        case 'B':
            key(navCode(kDown, m));
            return;
        case 'C':
            key(navCode(kRight, m));
            return;
        case 'D':
            key(navCode(kLeft, m));
            return;
        case 'H':
            key(navCode(kHome, m));
            return;
        case 'F':
            key(navCode(kEnd, m));
            return;
        case 'a':
            key(K_UP);
            return;  // rxvt: Shift+arrows
        case 'b':
            key(K_DOWN);
            return;
        case 'c':
            key(K_RIGHT);
            return;
        case 'd':
            key(K_LEFT);
            return;
        case 'Z':
            key(K_SH_TAB);
            return;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            key(functionKeyCode(fin - 'P' + 1, m.shift, m.ctrl, m.alt));
            return;
        case 'u': {
            int c = modifiedChar(p0, m);
            if (c >= 0) key(c);
            return;
        }
        case '~':
        case '^':
        case '$':
        case '@':
            break;
        default:
            return;  // focus reports and the like
    }
    Mods mm = m;
    if (fin == '^' || fin == '@') mm.ctrl = true;  // rxvt
    if (fin == '$' || fin == '@') mm.shift = true;
    switch (p0) {
        case 1:
        case 7:
            key(navCode(kHome, mm));
            return;
        case 4:
        case 8:
            key(navCode(kEnd, mm));
            return;
        case 2:
            key(navCode(kIns, mm));
            return;
        case 3:
            key(navCode(kDel, mm));
            return;
        case 5:
            key(navCode(kPgUp, mm));
            return;
        case 6:
            key(navCode(kPgDn, mm));
            return;
        case 27:  // modifyOtherKeys: 27;mod;char~
            if (n.size() >= 3) {
                int c = modifiedChar(n[2], modsOf(n[1]));
                if (c >= 0) key(c);
            }
            return;
        default:
            break;
    }
    static constexpr int kFn[][2] = {{11, 1}, {12, 2}, {13, 3}, {14, 4},  {15, 5},  {17, 6},
                                     {18, 7}, {19, 8}, {20, 9}, {21, 10}, {23, 11}, {24, 12}};
    for (const auto& f : kFn)
        if (f[0] == p0) {
            key(functionKeyCode(f[1], mm.shift, mm.ctrl, mm.alt));
            return;
        }
}

KeyDecoder::Step KeyDecoder::decodeSs3(std::string_view s, bool force, size_t& used) {
    size_t i = 2;
    int mod = 1;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        mod = (i == 2 ? 0 : mod * 10) + (s[i] - '0');
        ++i;
    }
    if (i >= s.size()) {
        if (!force) return Step::Incomplete;
        used = s.size();
        if (s.size() == 2) key(altLetterCode('O'));
        return Step::Done;
    }
    used = i + 1;
    const Mods m = modsOf(mod);
    switch (s[i]) {
        case 'A':
            key(navCode(kUp, m));
            break;
        case 'B':
            key(navCode(kDown, m));
            break;
        case 'C':
            key(navCode(kRight, m));
            break;
        case 'D':
            key(navCode(kLeft, m));
            break;
        case 'H':
            key(navCode(kHome, m));
            break;
        case 'F':
            key(navCode(kEnd, m));
            break;
        case 'a':
            key(inkey::kCtrlUp);
            break;  // rxvt: Ctrl+arrows
        case 'b':
            key(inkey::kCtrlDown);
            break;
        case 'c':
            key(K_CTRL_RIGHT);
            break;
        case 'd':
            key(K_CTRL_LEFT);
            break;
        case 'M':
            key(K_ENTER);
            break;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            key(functionKeyCode(s[i] - 'P' + 1, m.shift, m.ctrl, m.alt));
            break;
        default:
            if (s[i] < 0x20 || s[i] == 0x7f) used = i;  // not a sequence
            break;
    }
    return Step::Done;
}

KeyDecoder::Step KeyDecoder::decodeText(std::string_view s, bool force, size_t& used) {
    const auto b = static_cast<unsigned char>(s[0]);
    used = 1;
    auto meta = [&]() {
        // High bit as Alt: a letter with bit 7 set.
        if (int a = altLetterCode(static_cast<char>(b & 0x7f))) {
            key(a);
        } else {
            refused();
        }
    };
    if (!opt_.utf8) {
        const char32_t c = opt_.singleByte[b];
        if (c == 0) {
            meta();
        } else if (auto byte = typedByte(c)) {
            key(*byte);
        } else {
            refused();
        }
        return Step::Done;
    }
    const int len = utf8Length(b);
    if (len == 0) {
        meta();
        return Step::Done;
    }
    for (int k = 1; k < len; ++k) {
        if (static_cast<size_t>(k) >= s.size()) {
            if (!force) return Step::Incomplete;
            break;
        }
        if (!isUtf8Continuation(static_cast<unsigned char>(s[k]))) break;
    }
    size_t i = 0;
    char32_t c = 0;
    if (!decodeUtf8(s, i, c)) {
        meta();
        return Step::Done;
    }
    used = i;
    if (auto byte = typedByte(c)) {
        key(*byte);
    } else {
        refused();
    }
    return Step::Done;
}

void KeyDecoder::mouseReport(int b, int x, int y, bool release) {
    InputEvent ev;
    ev.type = InputEvent::Type::Mouse;
    // The terminal's own cell; the back end knows where the screen stands.
    ev.row = y - 1;
    ev.col = x - 1;
    const int btn = b & 3;
    static constexpr int kBit[3] = {1, 4, 2};  // left, middle, right
    if (b & 64) {
        // Wheel: 64 a notch up, 65 down; the sideways ones only move, and
        // so does the release a few terminals send after a notch.
        if (btn == 0 && !release) ev.wheel = -1;
        if (btn == 1 && !release) ev.wheel = 1;
    } else if (release) {
        if (btn == 3) {
            buttons_ = 0;
        } else {
            buttons_ &= ~kBit[btn];
        }
    } else if (b & 32) {
        if (btn == 3) {
            buttons_ = 0;  // moved with no button down
        } else {
            buttons_ |= kBit[btn];
        }
    } else if (btn != 3) {
        buttons_ |= kBit[btn];
        ev.leftPress = btn == 0;
    }
    ev.buttons = buttons_;
    out_.push_back(ev);
}

}  // namespace dorvan
