// Keyboard, speaker and waiting. Waiting hands the screen to the display and
// blocks on its input; nothing here spins.
#include <algorithm>

#include "runtime/codepage/codepage.hpp"
#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"

namespace dorvan {

namespace {

int takeKey() {
    Console& con = Console::get();
    int k = con.typeahead.front();
    con.typeahead.pop_front();
    con.lastKey = k;
    return k;
}

}  // namespace

int INKEY(std::optional<double> nSecs) {
    Console& con = Console::get();
    if (nSecs) con.settleButtons();
    if (!nSecs) {
        con.presentIfDirty();
        con.settleButtons();
        while (con.typeahead.empty() && con.pump(0)) {
        }
        return con.typeahead.empty() ? 0 : takeKey();
    }
    con.presentIfDirty();
    if (*nSecs <= 0) {
        while (con.typeahead.empty()) {
            con.presentIfDirty();
            con.pump(-1);
        }
        return takeKey();
    }
    const double deadline = con.display().monotonic() + *nSecs;
    while (con.typeahead.empty()) {
        if (con.display().monotonic() >= deadline) return 0;
        con.presentIfDirty();
        con.pumpUntil(deadline);
    }
    return takeKey();
}

int LASTKEY() {
    return Console::get().lastKey;
}

int NEXTKEY() {
    Console& con = Console::get();
    while (con.typeahead.empty() && con.pump(0)) {
    }
    return con.typeahead.empty() ? 0 : con.typeahead.front();
}

Block SETKEY(int nKey) {
    auto& blocks = Console::get().keyBlocks;
    auto it = blocks.find(nKey);
    return it == blocks.end() ? Block{} : it->second;
}

void SETKEY(int nKey, Block bAction) {
    auto& blocks = Console::get().keyBlocks;
    if (bAction)
        blocks[nKey] = std::move(bAction);
    else
        blocks.erase(nKey);
}

void KEYBOARD(std::string_view cKeys) {
    Console& con = Console::get();
    con.typeahead.clear();
    for (unsigned char ch : cKeys) con.typeahead.push_back(ch);
}

void KEYBOARDPUT(int nKey) {
    Console::get().typeahead.push_back(nKey);
}

void TONE(double nFreq, double nTicks) {
    Console::get().display().tone(nFreq, nTicks / 18.2);
}

void ERRORTONE() {
    TONE(125, 2);
}

bool SETCLIPBRD(const std::vector<std::string>& aLines) {
    std::string text;
    for (const auto& l : aLines) text += cp850ToUtf8(l) + "\n";
    return Console::get().display().setClipboard(text);
}

double SECONDSMONO() {
    return Console::get().display().monotonic();
}

void WAITINPUT(double nSecs) {
    Console& con = Console::get();
    con.settleButtons();
    con.presentIfDirty();
    if (!con.typeahead.empty()) return;
    con.pump(nSecs);
}

void WAITINPUTUNTIL(double nDeadline) {
    Console& con = Console::get();
    double until = nDeadline;
    if (con.wakeAt && (until < 0 || *con.wakeAt < until)) until = *con.wakeAt;
    con.wakeAt.reset();
    con.settleButtons();
    con.presentIfDirty();
    if (!con.typeahead.empty()) return;
    con.pumpUntil(until);
}

void WAKEWITHIN(double nSecs) {
    Console& con = Console::get();
    const double at = con.display().monotonic() + std::max(nSecs, 0.0);
    if (!con.wakeAt || at < *con.wakeAt) con.wakeAt = at;
}

void WAKEONTICK() {
    Console& con = Console::get();
    const double at = con.display().nextSecond();
    if (!con.wakeAt || at < *con.wakeAt) con.wakeAt = at;
}

double SECONDSTOTICK() {
    Display& d = Console::get().display();
    return std::max(d.nextSecond() - d.monotonic(), 1e-3);
}

}  // namespace dorvan
