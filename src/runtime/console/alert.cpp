// The stock alert box: a message in lines broken at ";" and a row of choices.
#include <algorithm>
#include <cctype>

#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

namespace {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        auto p = text.find(';', start);
        lines.emplace_back(text.substr(start, p == std::string_view::npos ? std::string_view::npos
                                                                          : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return lines;
}

constexpr const char* kBoxColour = "W+/R";
constexpr const char* kChosenColour = "W+/B";

}  // namespace

int ALERT(std::string_view cMessage, std::vector<std::string> aOptions) {
    Console& con = Console::get();
    if (aOptions.empty()) aOptions = {"Ok"};
    std::vector<std::string> lines = splitLines(cMessage);
    for (auto& l : lines)
        if (l.size() > 70) l.resize(70);
    if (lines.size() > 17) lines.resize(17);

    // Choices stand in one row, " text " each, two blanks apart.
    int optionsWidth = 0;
    for (auto& o : aOptions) optionsWidth += static_cast<int>(o.size()) + 2;
    optionsWidth += 2 * (static_cast<int>(aOptions.size()) - 1);
    int textWidth = 0;
    for (auto& l : lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
    int width = std::min(std::max(textWidth, optionsWidth) + 4, 80);
    int height = static_cast<int>(lines.size()) + 4;
    int top = (25 - height) / 2;
    int left = (80 - width) / 2;
    int bottom = top + height - 1;
    int right = left + width - 1;

    std::string saved = SAVESCREEN(0, 0, MAXROW, MAXCOL);
    std::string savedColour = SETCOLOR(kBoxColour);
    int savedCursor = SETCURSOR(0);
    int savedRow = con.row, savedCol = con.col;
    int boxAttr = COLORATTR(kBoxColour);

    SCROLL(top, left, bottom, right, 0);
    DISPBOX(top, left, bottom, right, 1, kBoxColour);
    for (size_t i = 0; i < lines.size(); ++i)
        writeAt(top + 1 + static_cast<int>(i), left + 2, PADC(lines[i], width - 4), boxAttr);

    int optRow = bottom - 1;
    std::vector<int> optCol;
    int c = left + (width - optionsWidth) / 2;
    for (auto& o : aOptions) {
        optCol.push_back(c);
        c += static_cast<int>(o.size()) + 4;
    }

    int choice = 1;
    int result = 0;
    con.mouse.leftPresses = 0;
    while (true) {
        for (size_t i = 0; i < aOptions.size(); ++i)
            writeAt(optRow, optCol[i], " " + aOptions[i] + " ",
                    static_cast<int>(i) + 1 == choice ? COLORATTR(kChosenColour) : boxAttr);
        int key = INKEY(0.1);
        if (key == 0) {
            if (con.mouse.leftPresses > 0) {
                con.mouse.leftPresses = 0;
                int r = con.mouse.row(), x = con.mouse.col();
                for (size_t i = 0; i < aOptions.size(); ++i)
                    if (r == optRow && x >= optCol[i] &&
                        x < optCol[i] + static_cast<int>(aOptions[i].size()) + 2) {
                        result = static_cast<int>(i) + 1;
                    }
                if (result) break;
            }
            continue;
        }
        if (key == K_ESC) {
            result = 0;
            break;
        }
        if (key == K_ENTER) {
            result = choice;
            break;
        }
        int n = static_cast<int>(aOptions.size());
        if (key == K_LEFT || key == K_UP || key == K_SH_TAB) {
            choice = choice == 1 ? n : choice - 1;
            continue;
        }
        if (key == K_RIGHT || key == K_DOWN || key == K_TAB) {
            choice = choice == n ? 1 : choice + 1;
            continue;
        }
        if (key > 0 && key < 256) {
            char k = static_cast<char>(std::toupper(key));
            for (size_t i = 0; i < aOptions.size() && !result; ++i) {
                std::string t = LTRIM(aOptions[i]);
                if (!t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == static_cast<unsigned char>(k))
                    result = static_cast<int>(i) + 1;
            }
            if (result) break;
        }
    }

    RESTSCREEN(0, 0, MAXROW, MAXCOL, saved);
    SETCURSOR(savedCursor);
    SETCOLOR(savedColour);
    con.row = savedRow;
    con.col = savedCol;
    return result;
}

}  // namespace dorvan
