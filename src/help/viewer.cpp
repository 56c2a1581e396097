// The topic viewer and the drawing of topic lines with their colour codes.
#include <algorithm>

#include "controls/buttonbar.hpp"
#include "controls/scrollbar.hpp"
#include "help/help.hpp"
#include "help/viewer_buttons.hpp"
#include "runtime/console/console.hpp"
#include "runtime/tables/tables.hpp"

namespace dorvan {

namespace {

constexpr const char* kPlain = "W+/W,W+/N";

const char* codeColour(char code) {
    switch (code) {
        case '1': return "N/W,W+/N";
        case '2': return "N/W";
        case '3': return "GR+/W";
        case '4': return "W+/N";
        case '5': return "W+/R";
        case '6': return "BG+/N";
        case '7': return "W+/G";
        case '8': return "W+/RB";
        case '9': return "W+/B";
        default: return kPlain;
    }
}

size_t findEndMarker(const std::string& s, size_t from) {
    for (size_t i = from; i + 1 < s.size(); ++i)
        if (s[i] == '^' && (s[i + 1] == 'Z' || s[i + 1] == 'z')) return i;
    return std::string::npos;
}

constexpr int kFirstRow = 7;
constexpr int kRows = 11;

// Line i (from 1) on its row of a range that starts with line nFirst.
void drawRange(const std::vector<std::string>& lines, int nFirst, int nLast) {
    int n = static_cast<int>(lines.size());
    for (int i = nFirst; i <= nLast; ++i)
        if (i >= 1 && i <= n) STRCOLOR(kFirstRow + (i - nFirst), 8, lines[i - 1]);
}

void clearArea() { SCROLL(7, 7, 17, 71, 0); }

}  // namespace

const Palette& viewerPalette() {
    static const Palette p{"W+/W", "N/W", "N/W", "W+/R", "GR+/R"};
    return p;
}

std::string hlpRunColour(char cCode) { return codeColour(cCode); }

void STRCOLOR(int nRow, int nCol, const std::string& cLine) {
    std::string saved = SETCOLOR();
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
    SETCOLOR(saved);
}

void STRMONO(int nRow, int nCol, const std::string& cLine) {
    std::string saved = SETCOLOR();
    DEVPOS(nRow, nCol);
    DEVOUT(PADR(hlpPlainLine(cLine), 65), "W+/N");
    SETCOLOR(saved);
}

int HLPSHOW(const std::vector<std::string>& aLines, int nTopic, HelpState& st) {
    CallFrame frame("HLPSHOW");
    const int nLines = static_cast<int>(aLines.size());
    int nBottom = 11;
    clearArea();
    if (st.NFIND > 0) {
        int first = std::max(1, st.NFIND - 5);
        int last = std::min(first + 10, nLines);
        // Near the end the area still shows the eleven lines that end at
        // nBottom, so scrolling and paging from here stay in step.
        if (last - first < 10) first = std::max(1, last - 10);
        for (int i = first; i <= last; ++i) {
            // The blank in front is part of the line, in the line's plain colour.
            int row = kFirstRow + (i - first);
            if (i == st.NFIND)
                STRMONO(row, 7, " " + aLines[i - 1]);
            else
                STRCOLOR(row, 7, " " + aLines[i - 1]);
        }
        nBottom = last;
        SCRBARRA(nLines, nBottom);
    } else {
        drawRange(aLines, 1, 11);
        SCRBARRA(nLines, 1);
    }
    st.NFIND = 0;

    // The message line as it was before a save that wrote its path there.
    std::string messageRow;
    while (true) {
        // The wheel scrolls the text as Up and Down do, three lines a notch;
        // the button bar below keeps the mouse as it is.
        const int nOldWheel = SETWHEEL(3);
        int key = INKEY(0);
        SETWHEEL(nOldWheel);
        // A saved file's path stays on the message line until the next key.
        if (!messageRow.empty()) {
            RESTSCREEN(24, 0, 24, 79, messageRow);
            messageRow.clear();
        }
        switch (key) {
            case K_ESC:
                return -1;
            case K_UP:
                if (nBottom > 11) {
                    --nBottom;
                    SCROLL(7, 7, 17, 71, -1);
                    drawRange(aLines, nBottom - 10, nBottom - 10);
                } else {
                    ERRORTONE();
                }
                break;
            case K_DOWN:
                if (nBottom < nLines) {
                    SCROLL(7, 7, 17, 71, 1);
                    ++nBottom;
                    STRCOLOR(17, 8, aLines[nBottom - 1]);
                } else {
                    ERRORTONE();
                }
                break;
            case K_PGUP:
                clearArea();
                nBottom -= 20;
                if (nBottom <= 0) {
                    nBottom = 1;
                    ERRORTONE();
                }
                drawRange(aLines, nBottom, nBottom + 10);
                nBottom += 10;
                break;
            case K_PGDN:
                clearArea();
                nBottom += 10;
                if (nBottom > nLines) {
                    nBottom = nLines;
                    ERRORTONE();
                }
                drawRange(aLines, nBottom - 10, nBottom);
                break;
            case K_CTRL_PGUP:
                clearArea();
                drawRange(aLines, 1, 11);
                nBottom = 11;
                break;
            case K_CTRL_PGDN:
                clearArea();
                nBottom = nLines;
                drawRange(aLines, nBottom - 10, nBottom);
                break;
            case K_LEFT:
            case K_RIGHT:
            case K_ENTER: {
                if (key == K_ENTER) KEYBOARD("\r");
                int choice = MNUBUTTON(helpButtons(), viewerPalette());
                switch (choice) {
                    case 1:
                        if (nTopic == 1) ERRORTONE();
                        else return nTopic - 1;
                        break;
                    case 2:
                        if (nTopic == st.NULTIMO) ERRORTONE();
                        else return nTopic + 1;
                        break;
                    case 3:
                        return 0;
                    case 4:
                        HLPPRINT(aLines);
                        break;
                    case 5:
                        messageRow = SAVESCREEN(24, 0, 24, 79);
                        HLPTEXTO(aLines);
                        break;
                    case 6:
                        return HLPBUSCAR(nTopic, st);
                    case 7: {
                        int answer = HLPADEMAS(nTopic, st);
                        if (answer != nTopic) return answer;
                        break;
                    }
                    default:
                        break;
                }
                break;
            }
            default:
                break;
        }
        SCRBARRA(nLines, nBottom);
    }
}

}  // namespace dorvan
