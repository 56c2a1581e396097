#include "runtime/console/console_state.hpp"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace dorvan {

Console& Console::get() {
    static Console instance;
    return instance;
}

void Console::attach(std::unique_ptr<Display> display) {
    display_ = std::move(display);
    reset();
}

Display& Console::display() {
    // Code that runs without a back end (tools, table tests) talks to no one.
    return display_ ? *display_ : null_;
}

void Console::reset() {
    screen = Screen{};
    row = col = 0;
    cursorShape = 1;
    colorSpec = kDefaultColorSpec;
    std::copy(std::begin(kDefaultAttrs), std::end(kDefaultAttrs), attrs);
    blink = true;
    dispNest = 0;
    typeahead.clear();
    lastKey = 0;
    keyBlocks.clear();
    mouse = MouseDriver{};
    glyphs = GlyphSet{};
    dateFormat = "mm/dd/yy";
    century = false;
    device = "SCREEN";
    scoreboard = true;
    savedSlot.reset();
    callStack.clear();
    exitReport.clear();
    printer = PrinterState{};
    dirty = true;
    lastPresent = -1;
    lastWaitEnd = -1;
    deferredButtons.reset();
    wakeAt.reset();
    presented_ = Presented{};
    pointerReported = false;
    fieldsTyping = 0;
    wheelLines = 0;
}

void Console::settleButtons() {
    if (deferredButtons && mouse.leftPresses == 0) {
        mouse.buttons = *deferredButtons;
        deferredButtons.reset();
    }
}

void Console::present() {
    Frame f;
    f.screen = &screen;
    f.cursorRow = row < 0 ? 0 : (row > MAXROW ? MAXROW : row);
    f.cursorCol = col < 0 ? 0 : (col > MAXCOL ? MAXCOL : col);
    // SETCURSOR keeps its state for the routines that ask; on screen the
    // cursor marks only the place where the user types.
    f.cursorVisible = cursorShape != 0 && fieldsTyping > 0;
    f.cursorShape = cursorShape;
    f.blink = blink;
    f.glyphs = &glyphs;
    if (display().hasMouse() && mouse.hideCount >= 0 && pointerReported) {
        f.pointerRow = mouse.row();
        f.pointerCol = mouse.col();
    }
    Presented& p = presented_;
    const bool sameGlyphs = p.valid && std::memcmp(&p.glyphs, &glyphs, sizeof glyphs) == 0;
    if (p.valid && sameGlyphs && p.blink == f.blink) {
        // The rectangle of cells that differ from the last frame handed over.
        int top = kRows, bottom = -1, left = kCols, right = -1;
        auto include = [&](int r, int c) {
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        };
        for (int r = 0; r < kRows; ++r) {
            const Cell* now = &screen.cells[static_cast<size_t>(r * kCols)];
            const Cell* was = &p.screen.cells[static_cast<size_t>(r * kCols)];
            if (std::memcmp(now, was, sizeof(Cell) * kCols) == 0) continue;
            int a = 0, b = kCols - 1;
            while (now[a] == was[a]) ++a;
            while (now[b] == was[b]) --b;
            include(r, a);
            include(r, b);
        }
        if (p.pointerRow != f.pointerRow || p.pointerCol != f.pointerCol) {
            if (p.pointerRow >= 0) include(p.pointerRow, p.pointerCol);
            if (f.pointerRow >= 0) include(f.pointerRow, f.pointerCol);
        }
        const bool cursorSame =
            p.cursorVisible == f.cursorVisible &&
            (!f.cursorVisible || (p.cursorRow == f.cursorRow && p.cursorCol == f.cursorCol &&
                                  p.cursorShape == f.cursorShape));
        if (bottom < 0 && cursorSame) {
            // Nothing the display shows has changed: nothing to render.
            dirty = false;
            lastPresent = display().monotonic();
            return;
        }
        if (bottom < 0) top = bottom = left = right = 0;
        f.changedTop = top;
        f.changedBottom = bottom;
        f.changedLeft = left;
        f.changedRight = right;
    }
    display().present(f);
    p.valid = true;
    p.screen = screen;
    p.glyphs = glyphs;
    p.cursorRow = f.cursorRow;
    p.cursorCol = f.cursorCol;
    p.cursorVisible = f.cursorVisible;
    p.cursorShape = f.cursorShape;
    p.blink = f.blink;
    p.pointerRow = f.pointerRow;
    p.pointerCol = f.pointerCol;
    dirty = false;
    lastPresent = display().monotonic();
}

void Console::presentIfDirty() {
    if (dirty && dispNest == 0) present();
}

void Console::touched() {
    dirty = true;
    if (dispNest > 0) return;
    // Long work that never waits still shows its progress, ~60 frames a second;
    // a key handled quickly gives exactly one frame, at the next wait.
    double now = display().monotonic();
    double since = lastWaitEnd > lastPresent ? lastWaitEnd : lastPresent;
    if (since >= 0 && now - since >= 1.0 / 60) present();
}

void Console::file(const InputEvent& ev) {
    switch (ev.type) {
        case InputEvent::Type::Key:
            typeahead.push_back(ev.key);
            break;
        case InputEvent::Type::Mouse: {
            if (!display().hasMouse()) break;
            // A report from beside the screen (a larger terminal) only
            // changes the buttons.
            const bool over = ev.row >= 0 && ev.row <= MAXROW && ev.col >= 0 && ev.col <= MAXCOL;
            if (over) {
                pointerReported = true;
                if (ev.wheel != 0)
                    for (int i = 0; i < wheelLines; ++i)
                        typeahead.push_back(ev.wheel < 0 ? K_UP : K_DOWN);
                // A report inside the cell the driver already has keeps its sub-cell units.
                if (mouse.row() != ev.row) mouse.y = ev.row * MouseDriver::kUnitsPerCell;
                if (mouse.col() != ev.col) mouse.x = ev.col * MouseDriver::kUnitsPerCell;
            }
            // A terminal may deliver a press and its release together. While
            // the press is unread, a release waits (until the next wait after
            // MSCLICKLEF), so a caller asking MSSTATUS about the click still
            // finds the button down, as it would on a PC.
            if (deferredButtons || (mouse.leftPresses > 0 && (mouse.buttons & ~ev.buttons)))
                deferredButtons = ev.buttons;
            else
                mouse.buttons = ev.buttons;
            if (ev.leftPress && over) ++mouse.leftPresses;
            dirty = true;
            break;
        }
        case InputEvent::Type::Refused:
            ERRORTONE();
            break;
        case InputEvent::Type::Resize:
            dirty = true;
            break;
        case InputEvent::Type::Close:
            // As Esc on the menu bar: the program ends, nothing restored.
            throw ProgramExit{0};
    }
}

bool Console::pumpUntil(double deadline) {
    InputEvent ev;
    bool got = display().waitUntil(ev, deadline);
    lastWaitEnd = display().monotonic();
    if (got) file(ev);
    return got;
}

bool Console::pump(double timeoutSecs) {
    InputEvent ev;
    bool got = display().waitEvent(ev, timeoutSecs);
    lastWaitEnd = display().monotonic();
    if (got) file(ev);
    return got;
}

}  // namespace dorvan
