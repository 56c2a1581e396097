#pragma once
// The interface every display back end implements. A back end shows the
// console's screen and delivers input; it never draws by itself.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace dorvan {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<Cell, kRows * kCols> cells{};
    Cell& at(int row, int col) { return cells[row * kCols + col]; }
    const Cell& at(int row, int col) const { return cells[row * kCols + col]; }
    bool operator==(const Screen&) const = default;
};

// Replaced glyphs: codes 200-211, 16 scan lines each.
struct GlyphSet {
    bool loaded[12] = {};
    uint8_t bitmap[12][16] = {};
};

// What a back end is handed each time the program waits or ends a DISPEND.
struct Frame {
    const Screen* screen = nullptr;
    int cursorRow = 0;
    int cursorCol = 0;
    bool cursorVisible = true;
    int cursorShape = 1;  // SETCURSOR: 1 underline, 2 lower half, 3 block, 4 upper half
    bool blink = true;    // attribute bit 7: blink (true) or bright background
    const GlyphSet* glyphs = nullptr;
    int pointerRow = -1;  // mouse pointer cell, -1 when hidden
    int pointerCol = -1;
    // Cells outside this rectangle are as in the frame handed over before.
    int changedTop = 0, changedLeft = 0;
    int changedBottom = kRows - 1, changedRight = kCols - 1;
};

struct InputEvent {
    enum class Type {
        Key,      // key: an INKEY code
        Mouse,    // row, col: pointer cell; buttons: bits now down; leftPress: a new
                  // left press; wheel: a notch of the wheel
        Refused,  // a typed character the screen's code page cannot hold
        Resize,   // the back end will present again by itself
        Close,    // the user closed the program's window
    };
    Type type = Type::Key;
    int key = 0;
    int row = 0;
    int col = 0;
    int buttons = 0;
    bool leftPress = false;
    int wheel = 0;  // -1 a notch up, 1 a notch down
};

// Wall time, local; what DATE() and TIME() read.
struct WallTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

class Display {
public:
    virtual ~Display() = default;
    virtual void present(const Frame& frame) = 0;
    // Waits for one event; timeoutSecs < 0 waits for ever, 0 only polls.
    // Returns false when the time ran out.
    virtual bool waitEvent(InputEvent& ev, double timeoutSecs) = 0;
    // Waits for one event until the monotonic time deadline (< 0: for ever;
    // a deadline already past only polls). Returns false when it passed.
    virtual bool waitUntil(InputEvent& ev, double deadline) {
        if (deadline < 0) return waitEvent(ev, -1);
        const double left = deadline - monotonic();
        return waitEvent(ev, left > 0 ? left : 0);
    }
    // The monotonic time at which the wall clock next reaches a whole second.
    virtual double nextSecond() = 0;
    virtual bool isVGA() const = 0;
    virtual bool hasMouse() const = 0;
    virtual void tone(double hz, double seconds) = 0;
    virtual double monotonic() = 0;  // seconds, never goes back
    virtual WallTime wallNow() = 0;
    // The mode at start; setting it brings back the standard font and clears.
    virtual int videoMode() const { return 3; }
    // Puts a text (UTF-8) on the system's clipboard; false when the back end
    // has none. A terminal is only asked and cannot answer.
    virtual bool setClipboard(const std::string& /*utf8*/) { return false; }
    // Called when the program ends normally or otherwise, before exit.
    virtual void shutdown() {}
};

}  // namespace dorvan
