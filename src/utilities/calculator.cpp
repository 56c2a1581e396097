#include "utilities/calculator.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "screen/calcface.hpp"

namespace dorvan {

namespace {

CalcState calc;  // kept for the whole run

const std::string kEmptyEntry = "                     0.";
const std::string kDivByZero = "   DIVISION POR CERO   ";
const std::string kOutOfRange = "EXCEDIDO RANGO NUMERICO";
const std::string kNegRoot = "RAIZ CUADR. N. NEGATIVO";

constexpr int kWidth = 22;  // the number's columns after the sign

// The magnitude with exactly 9 decimals, rounded; empty when it needs more
// than the display's 22 columns (13 integer digits or more).
std::string magnitudeText(double nValue) {
    const double a = std::fabs(nValue);
    if (!(a < 1e13)) return {};  // also refuses infinities and NaN
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, 9);
    std::string text(buf, res.ptr);
    if (static_cast<int>(text.size()) > kWidth) return {};
    return text;
}

bool outOfRange(double nValue) {
    return magnitudeText(nValue).empty();
}

double displayedValue(const CalcState& s) {
    const std::string& d = s.cDisplay;
    size_t first = d.find_first_not_of(' ', 1);
    double v = 0;
    if (first != std::string::npos) std::from_chars(d.data() + first, d.data() + d.size(), v);
    return d[0] == '-' ? -v : v;
}

void showResult(CalcState& s, double nValue) {
    std::string text = magnitudeText(nValue);
    s.cDisplay =
        std::string(nValue < 0 ? "-" : " ") + std::string(kWidth - text.size(), ' ') + text;
}

void raiseError(CalcState& s, const std::string& cMessage) {
    s.lError = true;
    s.nOperand = 0;
    s.nAccum = 0;
    s.cDisplay = cMessage;
    s.nEntry = 24;
}

char pendingOp(const CalcState& s) {
    return s.cIndic[1];
}

// Applies the pending operator to nAccum and the display; false on an error.
bool completeOperation(CalcState& s) {
    s.nOperand = displayedValue(s);
    switch (pendingOp(s)) {
        case '+':
            s.nAccum += s.nOperand;
            break;
        case '-':
            s.nAccum -= s.nOperand;
            break;
        case '*':
            s.nAccum *= s.nOperand;
            break;
        case '/':
            if (s.nOperand == 0) {
                raiseError(s, kDivByZero);
                return false;
            }
            s.nAccum /= s.nOperand;
            break;
        default:
            break;
    }
    if (outOfRange(s.nAccum)) {
        raiseError(s, kOutOfRange);
        return false;
    }
    showResult(s, s.nAccum);
    return true;
}

void beginSecondOperand(CalcState& s) {
    s.nPhase = CalcPhase::SecondOperand;
    s.cDisplay = kEmptyEntry;
    s.nEntry = 24;
    s.lPoint = false;
}

void entry(CalcState& s, char cKey) {
    if (s.nPhase == CalcPhase::Operator) beginSecondOperand(s);
    std::string& d = s.cDisplay;
    if (cKey == '.') {
        if (!s.lPoint) {
            s.lPoint = true;
            if (s.nEntry == 24) s.nEntry = 23;
        }
        return;
    }
    if (s.nEntry <= 1) return;
    if (s.lPoint) {
        if (d.size() - d.find('.') < 10) {
            d = d.substr(0, 1) + d.substr(2) + cKey;
            --s.nEntry;
        }
    } else if (s.nEntry == 24) {
        d[21] = cKey;
        s.nEntry = 23;
    } else if (s.nEntry > 12) {
        d = d.substr(0, 1) + d.substr(2, 20) + cKey + ".";
        --s.nEntry;
    }
}

void operatorKey(CalcState& s, char cKey) {
    if (s.nPhase == CalcPhase::SecondOperand) {
        if (!completeOperation(s)) return;
        s.nOperand = 0;
    } else {
        s.nAccum = displayedValue(s);
    }
    s.cIndic[1] = cKey;
    s.nPhase = CalcPhase::Operator;
}

// Enter (cKey 0), memory add ('I') and memory subtract ('O').
void equalsKey(CalcState& s, char cKey) {
    if (s.nPhase == CalcPhase::SecondOperand && completeOperation(s)) {
        s.cIndic[1] = ' ';
        s.nOperand = 0;
        s.nPhase = CalcPhase::FirstOperand;
        s.nEntry = 1;
    }
    const bool lFirst = !s.lError && s.nPhase == CalcPhase::FirstOperand;
    if (lFirst) s.nAccum = displayedValue(s);
    if (cKey == 0) return;
    if (lFirst) s.nMemory += cKey == 'I' ? s.nAccum : -s.nAccum;
    s.cIndic[0] = 'M';
}

void percentKey(CalcState& s) {
    if (s.nPhase != CalcPhase::SecondOperand || pendingOp(s) != '*') return;
    s.nOperand = displayedValue(s);
    s.nAccum = s.nAccum * (s.nOperand / 100);
    if (outOfRange(s.nAccum)) {
        raiseError(s, kOutOfRange);
        return;
    }
    s.nPhase = CalcPhase::FirstOperand;
    s.nOperand = 0;
    s.nEntry = 1;
    s.cIndic[1] = ' ';
    showResult(s, s.nAccum);
}

void signKey(CalcState& s) {
    if (s.nPhase == CalcPhase::Operator) beginSecondOperand(s);
    s.cDisplay[0] = s.cDisplay[0] == '-' ? ' ' : '-';
}

void rootKey(CalcState& s) {
    if (s.nPhase == CalcPhase::Operator) return;
    double& nTarget = s.nPhase == CalcPhase::FirstOperand ? s.nAccum : s.nOperand;
    nTarget = displayedValue(s);
    if (nTarget < 0) {
        raiseError(s, kNegRoot);
        return;
    }
    nTarget = std::sqrt(nTarget);
    showResult(s, nTarget);
    s.nEntry = 1;
}

void recallKey(CalcState& s) {
    if (s.cIndic[0] != 'M') return;
    s.cIndic[0] = ' ';
    const double nTaken = s.nMemory;
    s.nMemory = 0;
    if (outOfRange(nTaken)) {
        raiseError(s, kOutOfRange);
        return;
    }
    showResult(s, nTaken);
    s.nEntry = 1;
    if (s.nPhase == CalcPhase::Operator) s.nPhase = CalcPhase::SecondOperand;
}

void clearKey(CalcState& s) {
    if (s.lError) {
        s.lError = false;
        // The mark stays only while recall has a value to give.
        s.cIndic = std::string(1, s.cIndic[0] == 'M' && s.nMemory != 0 ? 'M' : ' ') + " ";
        s.nPhase = CalcPhase::FirstOperand;
        s.cDisplay = kEmptyEntry;
        s.lPoint = false;
    } else if (s.nPhase == CalcPhase::SecondOperand) {
        s.nEntry = 24;
        s.nOperand = 0;
        s.lPoint = false;
        s.nPhase = CalcPhase::Operator;
        s.cDisplay = kEmptyEntry;
    } else if (s.nPhase == CalcPhase::Operator) {
        s.nPhase = CalcPhase::FirstOperand;
        showResult(s, s.nAccum);
        s.cIndic[1] = ' ';
        s.nEntry = 1;
    } else {
        s.nEntry = 24;
        s.nAccum = 0;
        s.lPoint = false;
        s.cDisplay = kEmptyEntry;
    }
}

struct Button {
    int row;  // below the window's top
    int k;    // columns right of the window's left edge
    const char* label;
};

std::optional<Button> buttonFor(int nKey) {
    switch (nKey) {
        case 'C':
            return Button{4, 4, " C "};
        case 'M':
            return Button{4, 22, "Mrc"};
        case K_ENTER:
            return Button{12, 16, "\x11\xC4\xD9"};
        case 'I':
            return Button{4, 10, "Im+"};
        case 'O':
            return Button{4, 16, "Om-"};
        case '%':
            return Button{14, 16, " % "};
        case '*':
            return Button{8, 22, " * "};
        case '/':
            return Button{6, 22, " / "};
        case '-':
            return Button{10, 22, " - "};
        case '+':
            return Button{12, 22, " + "};
        case 'S':
            return Button{14, 22, " S "};
        case '.':
            return Button{12, 10, " . "};
        case '0':
            return Button{12, 4, " 0 "};
        case 'Q':
            return Button{16, 16, "Qrt"};
        default:
            break;
    }
    if (nKey >= '1' && nKey <= '9') {
        static const char* const kDigits[] = {" 1 ", " 2 ", " 3 ", " 4 ", " 5 ",
                                              " 6 ", " 7 ", " 8 ", " 9 "};
        const int n = nKey - '1';
        return Button{10 - 2 * (n / 3), 4 + 6 * (n % 3), kDigits[n]};
    }
    return std::nullopt;
}

void act(CalcState& s, int nKey) {
    switch (nKey) {
        case 'C':
            clearKey(s);
            break;
        case 'M':
            recallKey(s);
            break;
        case K_ENTER:
            equalsKey(s, 0);
            break;
        case 'I':
        case 'O':
            equalsKey(s, static_cast<char>(nKey));
            break;
        case '%':
            percentKey(s);
            break;
        case '*':
        case '/':
        case '-':
        case '+':
            operatorKey(s, static_cast<char>(nKey));
            break;
        case 'S':
            signKey(s);
            break;
        case 'Q':
            rootKey(s);
            break;
        default:
            entry(s, static_cast<char>(nKey));
            break;
    }
}

// Lifts the calculator's image off its background and puts it down one
// cell further, or on the same place at a limit.
void moveWindow(CalcState& s, std::string& cBackground, int nKey) {
    int nTop = s.nRowOff, nLeft = 49 + s.nColOff;
    const std::string cImage = SAVESCREEN(nTop, nLeft, nTop + 18, nLeft + 30);
    RESTSCREEN(nTop, nLeft, nTop + 18, nLeft + 30, cBackground);
    switch (nKey) {
        case K_LEFT:
            s.nColOff = std::max(-49, s.nColOff - 1);
            break;
        case K_RIGHT:
            s.nColOff = std::min(0, s.nColOff + 1);
            break;
        case K_UP:
            s.nRowOff = std::max(0, s.nRowOff - 1);
            break;
        default:
            s.nRowOff = std::min(6, s.nRowOff + 1);
            break;
    }
    nTop = s.nRowOff;
    nLeft = 49 + s.nColOff;
    cBackground = SAVESCREEN(nTop, nLeft, nTop + 18, nLeft + 30);
    RESTSCREEN(nTop, nLeft, nTop + 18, nLeft + 30, cImage);
}

}  // namespace

const CalcState& calcState() {
    return calc;
}

void resetCalculator() {
    calc = CalcState{};
}

void CALCULAT() {
    CalcState& s = calc;
    ConsoleGuard keep(ConsoleGuard::CURSOR | ConsoleGuard::COLOR);
    SETCURSOR(0);
    std::string cBackground = SAVESCREEN(s.nRowOff, 49 + s.nColOff, s.nRowOff + 18, 79 + s.nColOff);
    CREAVENTAN(s.nRowOff, s.nColOff);
    for (;;) {
        const int nTop = s.nRowOff, nLeft = 49 + s.nColOff;
        DEVPOS(nTop + 2, nLeft + 2);
        DEVOUT(s.cIndic, "N/W");
        DEVPOS(nTop + 2, nLeft + 6);
        DEVOUT(s.cDisplay, "N/W");
        int nKey = INKEY(0);
        if (nKey == K_ESC) break;
        if (nKey == K_LEFT || nKey == K_RIGHT || nKey == K_UP || nKey == K_DOWN) {
            moveWindow(s, cBackground, nKey);
            continue;
        }
        if (nKey >= 'a' && nKey <= 'z') {
            const int nUpper = nKey - 'a' + 'A';
            if (std::string_view("CMIOSQ").find(static_cast<char>(nUpper)) !=
                std::string_view::npos)
                nKey = nUpper;
        }
        if (s.lError && nKey != 'C') continue;
        const std::optional<Button> b = buttonFor(nKey);
        if (!b) continue;
        PULSADA(nTop + b->row, s.nColOff + b->k, b->label);
        act(s, nKey);
    }
    PULSADA(s.nRowOff + 16, s.nColOff + 22, "Esc");
    RESTSCREEN(s.nRowOff, 49 + s.nColOff, s.nRowOff + 18, 79 + s.nColOff, cBackground);
}

}  // namespace dorvan
