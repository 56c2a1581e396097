// The topic viewer and the drawing of topic lines with their colour codes.
#include <algorithm>
#include <optional>
#include <utility>

#include "controls/buttonbar.hpp"
#include "controls/scrollbar.hpp"
#include "help/help.hpp"
#include "help/help_area.hpp"
#include "help/history.hpp"
#include "help/viewer_buttons.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

namespace {

constexpr const char* kPlain = "W+/W,W+/N";

const char* codeColour(char code) {
    switch (code) {
        case '1':
            return "N/W,W+/N";
        case '2':
            return "N/W";
        case '3':
            return "GR+/W";
        case '4':
            return "W+/N";
        case '5':
            return "W+/R";
        case '6':
            return "BG+/N";
        case '7':
            return "W+/G";
        case '8':
            return "W+/RB";
        case '9':
            return "W+/B";
        default:
            return kPlain;
    }
}

size_t findEndMarker(const std::string& s, size_t from) {
    for (size_t i = from; i + 1 < s.size(); ++i)
        if (s[i] == '^' && (s[i + 1] == 'Z' || s[i + 1] == 'z')) return i;
    return std::string::npos;
}

using namespace help_area;

// A page moves by one line less than the area holds: its last line stays.
constexpr int kStep = kRows - 1;

// Line i (from 1) on its row of a range that starts with line nFirst.
void drawRange(const std::vector<std::string>& lines, int nFirst, int nLast) {
    int n = static_cast<int>(lines.size());
    for (int i = nFirst; i <= nLast; ++i)
        if (i >= 1 && i <= n) STRCOLOR(kTop + (i - nFirst), kTextCol, lines[i - 1]);
}

void clearArea() {
    scroll(0);
}

// One topic on view: its lines and the line shown on the area's last row.
struct TopicView {
    TopicView(const std::vector<std::string>& aLines, int nTopicShown, HelpState& state)
        : lines(aLines), nTopic(nTopicShown), st(state) {}

    const std::vector<std::string>& lines;
    int nTopic;
    HelpState& st;
    int nLines = static_cast<int>(lines.size());
    int nBottom = kRows;
    // The line a search found is on view as a bar (a page key removes it).
    bool highlight = false;
    // A page key removed the bar.
    bool pagedAway = false;
    // The message line as it was before a save that wrote its path there.
    std::string messageRow;

    int firstShown() const { return std::max(1, nBottom - kStep); }
    HelpPlace place() const { return HelpPlace{st.cTable, nTopic, firstShown(), st.nDepth}; }
};

// The topic's first page, or the lines around a line found by a search
// with that line highlighted.
void drawOpening(TopicView& v) {
    clearArea();
    if (v.st.NFIND <= 0 && v.st.nFirstLine > 1) {
        // Back: the topic as it was read, from the same first line.
        int first = std::min(v.st.nFirstLine, std::max(1, v.nLines - kStep));
        drawRange(v.lines, first, first + kStep);
        v.nBottom = first + kStep;
        SCRBARRA(v.nLines, v.nBottom);
    } else if (v.st.NFIND > 0) {
        int first = std::max(1, v.st.NFIND - 5);
        int last = std::min(first + kStep, v.nLines);
        // Near the end the area still shows the eleven lines that end at
        // nBottom, so scrolling and paging from here stay in step.
        if (last - first < kStep) first = std::max(1, last - kStep);
        for (int i = first; i <= last; ++i) {
            // The blank in front is part of the line, in the line's plain colour.
            int row = kTop + (i - first);
            if (i == v.st.NFIND)
                STRMONO(row, kLeft, " " + v.lines[i - 1]);
            else
                STRCOLOR(row, kLeft, " " + v.lines[i - 1]);
        }
        v.nBottom = last;
        v.highlight = true;
        SCRBARRA(v.nLines, v.nBottom);
    } else {
        drawRange(v.lines, 1, kRows);
        SCRBARRA(v.nLines, 1);
    }
    v.st.NFIND = 0;
    v.st.nFirstLine = 0;
}

// A line of an example: its code, in a run of "^4" (the course writes one
// run a line, behind one blank).
bool isCodeLine(const std::string& cLine) {
    return cLine.find("^4") != std::string::npos;
}

// Alt+C or Ctrl+Ins: the example in view (the block of code lines with a
// line on view), or the whole topic when none is, to the clipboard; the
// message line says what went.
void copyExample(TopicView& v) {
    int first = 0;
    for (int i = v.firstShown(); i <= std::min(v.nBottom, v.nLines) && !first; ++i)
        if (isCodeLine(v.lines[i - 1])) first = i;
    int last = first;
    while (first > 1 && isCodeLine(v.lines[first - 2])) --first;
    while (last && last < v.nLines && isCodeLine(v.lines[last])) ++last;
    if (!first) {
        first = 1;
        last = v.nLines;
    }
    std::vector<std::string> text;
    for (int i = first; i <= last; ++i) {
        std::string line = hlpPlainLine(v.lines[i - 1]);
        if (isCodeLine(v.lines[i - 1]) && !line.empty() && line[0] == ' ') line.erase(0, 1);
        text.push_back(RTRIM(line));
    }
    const bool example = isCodeLine(v.lines[first - 1]);
    if (!SETCLIPBRD(text)) {
        ERRORTONE();
        return;
    }
    const int n = static_cast<int>(text.size());
    if (v.messageRow.empty()) v.messageRow = SAVESCREEN(24, 0, 24, 79);
    DEVPOS(24, 0);
    DEVOUT(PADR(CP850(example ? "Ejemplo copiado (" : "Tema copiado (") + std::to_string(n) +
                    (n == 1 ? CP850(" línea)") : CP850(" líneas)")),
                80),
           viewerPalette()[PAL_FOCUS]);
}

int readKey(TopicView& v) {
    // The wheel scrolls the text as Up and Down do, three lines a notch;
    // the button bar below keeps the mouse as it is.
    const int nOldWheel = SETWHEEL(3);
    int key = INKEY(0);
    SETWHEEL(nOldWheel);
    // A saved file's path stays on the message line until the next key.
    if (!v.messageRow.empty()) {
        RESTSCREEN(24, 0, 24, 79, v.messageRow);
        v.messageRow.clear();
    }
    return key;
}

// The button bar, entered with an arrow or Enter: what the viewer returns
// when the choice leaves it.
std::optional<int> onButtons(TopicView& v, int key) {
    if (key == K_ENTER) KEYBOARD("\r");
    switch (MNUBUTTON(helpButtons(), viewerPalette())) {
        case 1:
            if (v.nTopic == 1)
                ERRORTONE();
            else
                return v.nTopic - 1;
            break;
        case 2:
            if (v.nTopic == v.st.NULTIMO)
                ERRORTONE();
            else
                return v.nTopic + 1;
            break;
        case 3:
            return 0;
        case 4:
            HLPPRINT(v.lines);
            break;
        case 5:
            v.messageRow = SAVESCREEN(24, 0, 24, 79);
            HLPTEXTO(v.lines);
            break;
        case 6:
            return HLPBUSCAR(v.nTopic, v.st);
        case 7: {
            int answer = HLPADEMAS(v.nTopic, v.st);
            if (answer != v.nTopic) return answer;
            if (std::optional<CrossRef> to = std::exchange(v.st.jump, std::nullopt)) {
                HelpStart at;
                at.cName = to->name;
                return hlpExcursion(v.st, v.place(), to->subject, at);
            }
            break;
        }
        default:
            break;
    }
    return std::nullopt;
}

// One key: scrolls or pages the text, or goes to the buttons; what the
// viewer returns when the key leaves it.
std::optional<int> onKey(TopicView& v, int key) {
    int& nBottom = v.nBottom;
    switch (key) {
        case K_ESC:
            return -1;
        case K_UP:
            if (nBottom > kRows) {
                --nBottom;
                scroll(-1);
                drawRange(v.lines, nBottom - kStep, nBottom - kStep);
            } else {
                ERRORTONE();
            }
            break;
        case K_DOWN:
            if (nBottom < v.nLines) {
                scroll(1);
                ++nBottom;
                STRCOLOR(kBottom, kTextCol, v.lines[nBottom - 1]);
            } else {
                ERRORTONE();
            }
            break;
        case K_PGUP:
            clearArea();
            v.pagedAway = v.pagedAway || v.highlight;
            v.highlight = false;
            nBottom -= 2 * kStep;
            if (nBottom <= 0) {
                nBottom = 1;
                ERRORTONE();
            }
            drawRange(v.lines, nBottom, nBottom + kStep);
            nBottom += kStep;
            break;
        case K_PGDN:
            clearArea();
            v.pagedAway = v.pagedAway || v.highlight;
            v.highlight = false;
            nBottom += kStep;
            if (nBottom > v.nLines) {
                nBottom = v.nLines;
                ERRORTONE();
            }
            drawRange(v.lines, nBottom - kStep, nBottom);
            break;
        case K_CTRL_PGUP:
            clearArea();
            v.pagedAway = v.pagedAway || v.highlight;
            v.highlight = false;
            drawRange(v.lines, 1, kRows);
            nBottom = kRows;
            break;
        case K_CTRL_PGDN:
            clearArea();
            v.pagedAway = v.pagedAway || v.highlight;
            v.highlight = false;
            nBottom = v.nLines;
            drawRange(v.lines, nBottom - kStep, nBottom);
            break;
        case K_LEFT:
        case K_RIGHT:
        case K_ENTER:
            return onButtons(v, key);
        case K_F1:
            HLPTECLAS();
            break;
        case K_BS:
            if (std::optional<HelpPlace> to = HelpModule::get().back())
                return hlpGoTo(v.st, v.place(), *to);
            ERRORTONE();
            break;
        case K_F3:
        case K_SH_F3: {
            if (ALLTRIM(v.st.CFIND).empty()) return HLPBUSCAR(v.nTopic, v.st);
            // Forward: past the bar; after a page key, past the first line
            // shown; else from it. Back: from the line before either.
            const bool lForward = key == K_F3;
            int nFrom = v.highlight ? v.st.nFoundLine : v.firstShown();
            if (lForward && (v.highlight || v.pagedAway)) ++nFrom;
            if (!lForward) --nFrom;
            int found = HLPSIGUE(v.nTopic, nFrom, lForward, v.st);
            if (v.st.NFIND > 0) return found;
            break;  // the alert said so: the reader stays where he was
        }
        case K_ALT_C:
        case K_CTRL_INS:
            copyExample(v);
            break;
        case K_ALT_F3:
        case K_F4:
            if (std::optional<int> answer = HLPCURSO(v.st, v.place())) return answer;
            break;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace

const Palette& viewerPalette() {
    static const Palette p{"W+/W", "N/W", "N/W", "W+/R", "GR+/R"};
    return p;
}

std::string hlpRunColour(char cCode) {
    return codeColour(cCode);
}

void STRCOLOR(int nRow, int nCol, const std::string& cLine) {
    ConsoleGuard keep(ConsoleGuard::COLOR);
    DEVPOS(nRow, nCol);
    size_t at = 0;
    const size_t len = cLine.size();
    while (at < len) {
        size_t p = cLine.find('^', at);
        size_t e = findEndMarker(cLine, at);
        if (p == std::string::npos && e == std::string::npos) {
            DEVOUT(std::string_view(cLine).substr(at), kPlain);
            break;
        }
        // Without an end marker the run stops short of the line's last character.
        if (e == std::string::npos) e = len - 1;
        if (p > at) DEVOUT(std::string_view(cLine).substr(at, p - at), kPlain);
        char code = p + 1 < len ? cLine[p + 1] : ' ';
        if (e > p + 2) DEVOUT(std::string_view(cLine).substr(p + 2, e - p - 2), codeColour(code));
        at = e + 2;
    }
}

void STRMONO(int nRow, int nCol, const std::string& cLine) {
    ConsoleGuard keep(ConsoleGuard::COLOR);
    DEVPOS(nRow, nCol);
    DEVOUT(PADR(hlpPlainLine(cLine), 65), "W+/N");
}

int HLPSHOW(const std::vector<std::string>& aLines, int nTopic, HelpState& st) {
    CallFrame frame("HLPSHOW");
    TopicView v{aLines, nTopic, st};
    drawOpening(v);
    HelpModule& m = HelpModule::get();
    while (true) {
        // Where the reader is, for Back to come to.
        if (m.shown && m.shown->same(v.place())) m.shown->nFirstLine = v.firstShown();
        if (std::optional<int> answer = onKey(v, readKey(v))) return *answer;
        SCRBARRA(v.nLines, v.nBottom);
    }
}

}  // namespace dorvan
