#include "mouse/mouse.hpp"

#include "runtime/console/console_state.hpp"

namespace dorvan {

namespace {

// The driver state, or nullptr when no driver is present.
MouseDriver* driver() {
    Console& con = Console::get();
    if (!con.attached() || !con.display().hasMouse()) return nullptr;
    return &con.mouse;
}

// The frame shows the pointer's cell: a change in what it shows is a change
// of the screen.
void changed(const MouseDriver& before, const MouseDriver& after) {
    const bool wasShown = before.hideCount >= 0, isShown = after.hideCount >= 0;
    const bool moved = before.col() != after.col() || before.row() != after.row();
    if (wasShown != isShown || (isShown && moved)) Console::get().dirty = true;
}

}  // namespace

bool MSISMOUSE() {
    MouseDriver* m = driver();
    if (!m) return false;
    const MouseDriver before = *m;
    m->hideCount = -1;
    m->moveTo(kRows / 2, kCols / 2);
    changed(before, *m);
    return true;
}

void MSMOUSEON() {
    if (MouseDriver* m = driver()) {
        const MouseDriver before = *m;
        if (m->hideCount < 0) ++m->hideCount;
        changed(before, *m);
    }
}

void MSMOUSEOFF() {
    if (MouseDriver* m = driver()) {
        const MouseDriver before = *m;
        --m->hideCount;
        changed(before, *m);
    }
}

int MSROW() {
    MouseDriver* m = driver();
    return m ? m->row() : 0;
}

int MSCOL() {
    MouseDriver* m = driver();
    return m ? m->col() : 0;
}

int MSSTATUS() {
    MouseDriver* m = driver();
    return m ? m->buttons : 0;
}

void MSSAY(double nRow, double nCol) {
    if (MouseDriver* m = driver()) {
        const MouseDriver before = *m;
        m->moveTo(static_cast<int>(nRow), static_cast<int>(nCol));
        changed(before, *m);
    }
}

bool MSCLICKLEF() {
    MouseDriver* m = driver();
    if (!m) return false;
    const bool pressed = m->leftPresses != 0;
    m->leftPresses = 0;
    return pressed;
}

void MSUPDATE() {
    MSMOUSEON();
    MSSAY(MSROW(), MSCOL());
}

}  // namespace dorvan
