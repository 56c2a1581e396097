#include "runtime/console/console_guard.hpp"

#include <exception>

#include "runtime/console/console.hpp"

namespace dorvan {

ConsoleGuard::ConsoleGuard(unsigned what) : what_(what), exceptions_(std::uncaught_exceptions()) {
    if (what_ & SCREEN) screen_ = SAVESCREEN(0, 0, MAXROW, MAXCOL);
    if (what_ & COLOR) colour_ = SETCOLOR();
    if (what_ & CURSOR) cursor_ = SETCURSOR();
    if (what_ & POSITION) {
        row_ = ROW();
        col_ = COL();
    }
}

ConsoleGuard::~ConsoleGuard() {
    if (!(what_ & EVEN_ON_THROW) && std::uncaught_exceptions() > exceptions_) return;
    if (what_ & SCREEN) RESTSCREEN(0, 0, MAXROW, MAXCOL, screen_);
    if (what_ & CURSOR) SETCURSOR(cursor_);
    if (what_ & COLOR) SETCOLOR(colour_);
    if (what_ & POSITION) SETPOS(row_, col_);
}

}  // namespace dorvan
