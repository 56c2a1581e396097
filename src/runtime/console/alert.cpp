// The stock alert box: a message in lines broken at ";" and a row of choices.
#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "runtime/console/console.hpp"
#include "runtime/console/console_guard.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

namespace {

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        auto p = text.find(';', start);
        lines.emplace_back(
            text.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return lines;
}

constexpr const char* kBoxColour = "W+/R";
constexpr const char* kChosenColour = "W+/B";

// The box and where its lines and choices stand.
struct AlertBox {
    std::vector<std::string> lines;
    std::vector<std::string> options;
    int top = 0, left = 0, bottom = 0, right = 0, width = 0;
    int optRow = 0;
    std::vector<int> optCol;
    int choice = 1;  // the highlighted choice, from 1

    int count() const { return static_cast<int>(options.size()); }
};

AlertBox layOut(std::string_view cMessage, std::vector<std::string> aOptions) {
    AlertBox b;
    b.options = aOptions.empty() ? std::vector<std::string>{"Ok"} : std::move(aOptions);
    b.lines = splitLines(cMessage);
    for (auto& l : b.lines)
        if (l.size() > 70) l.resize(70);
    if (b.lines.size() > 17) b.lines.resize(17);

    // Choices stand in one row, " text " each, two blanks apart.
    int optionsWidth = 0;
    for (auto& o : b.options) optionsWidth += static_cast<int>(o.size()) + 2;
    optionsWidth += 2 * (b.count() - 1);
    int textWidth = 0;
    for (auto& l : b.lines) textWidth = std::max(textWidth, static_cast<int>(l.size()));
    b.width = std::min(std::max(textWidth, optionsWidth) + 4, 80);
    int height = static_cast<int>(b.lines.size()) + 4;
    b.top = (25 - height) / 2;
    b.left = (80 - b.width) / 2;
    b.bottom = b.top + height - 1;
    b.right = b.left + b.width - 1;

    b.optRow = b.bottom - 1;
    int c = b.left + (b.width - optionsWidth) / 2;
    for (auto& o : b.options) {
        b.optCol.push_back(c);
        c += static_cast<int>(o.size()) + 4;
    }
    return b;
}

void drawBox(const AlertBox& b) {
    SCROLL(b.top, b.left, b.bottom, b.right, 0);
    DISPBOX(b.top, b.left, b.bottom, b.right, 1, kBoxColour);
    for (size_t i = 0; i < b.lines.size(); ++i)
        writeAt(b.top + 1 + static_cast<int>(i), b.left + 2, PADC(b.lines[i], b.width - 4),
                COLORATTR(kBoxColour));
}

void drawChoices(const AlertBox& b) {
    for (int i = 0; i < b.count(); ++i)
        writeAt(b.optRow, b.optCol[i], " " + b.options[i] + " ",
                i + 1 == b.choice ? COLORATTR(kChosenColour) : COLORATTR(kBoxColour));
}

// A left click read since the last look: the choice under it ends the box.
std::optional<int> onClick(const AlertBox& b) {
    MouseDriver& mouse = Console::get().mouse;
    if (mouse.leftPresses == 0) return std::nullopt;
    mouse.leftPresses = 0;
    const int r = mouse.row(), x = mouse.col();
    for (int i = 0; i < b.count(); ++i)
        if (r == b.optRow && x >= b.optCol[i] &&
            x < b.optCol[i] + static_cast<int>(b.options[i].size()) + 2)
            return i + 1;
    return std::nullopt;
}

// One key: moves the highlight, or ends the box with its answer.
std::optional<int> onKey(AlertBox& b, int key) {
    const int n = b.count();
    if (key == K_ESC) return 0;
    if (key == K_ENTER) return b.choice;
    if (key == K_LEFT || key == K_UP || key == K_SH_TAB) {
        b.choice = b.choice == 1 ? n : b.choice - 1;
    } else if (key == K_RIGHT || key == K_DOWN || key == K_TAB) {
        b.choice = b.choice == n ? 1 : b.choice + 1;
    } else if (key > 0 && key < 256) {
        const auto k = static_cast<unsigned char>(std::toupper(key));
        for (int i = 0; i < n; ++i) {
            std::string t = LTRIM(b.options[i]);
            if (!t.empty() && std::toupper(static_cast<unsigned char>(t[0])) == k) return i + 1;
        }
    }
    return std::nullopt;
}

}  // namespace

int ALERT(std::string_view cMessage, std::vector<std::string> aOptions) {
    AlertBox box = layOut(cMessage, std::move(aOptions));
    ConsoleGuard keep(ConsoleGuard::SCREEN | ConsoleGuard::COLOR | ConsoleGuard::CURSOR |
                      ConsoleGuard::POSITION);
    SETCOLOR(kBoxColour);
    SETCURSOR(0);
    drawBox(box);
    Console::get().mouse.leftPresses = 0;
    while (true) {
        drawChoices(box);
        const int key = INKEY(0.1);
        if (std::optional<int> answer = key == 0 ? onClick(box) : onKey(box, key)) return *answer;
    }
}

}  // namespace dorvan
