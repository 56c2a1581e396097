#pragma once
// The console singleton: the screen, colours, cursor, type-ahead, the mouse
// driver's state and the glyph table, over one display back end. Only the
// console layer and its direct users (mouse services, glyph services, tests)
// reach in here; features call the routines of console.hpp.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/console/console.hpp"
#include "runtime/display/display.hpp"
#include "runtime/display/null_display.hpp"

namespace dorvan {

// What the PC mouse driver keeps: position in driver units (so many per
// cell in text mode), buttons down, left presses not yet read, hide count.
struct MouseDriver {
    static constexpr int kUnitsPerCell = 8;
    int x = 40 * kUnitsPerCell;
    int y = 12 * kUnitsPerCell;
    int buttons = 0;
    int leftPresses = 0;
    int hideCount = -1;

    int row() const { return y / kUnitsPerCell; }
    int col() const { return x / kUnitsPerCell; }
    void moveTo(int nRow, int nCol) {
        y = nRow * kUnitsPerCell;
        x = nCol * kUnitsPerCell;
    }
};

// Where positioned output goes while the device is the printer.
struct PrinterState {
    int prow = 0;
    int pcol = 0;
    std::string pending;  // bytes not yet handed to the spooler
};

// The colour of a fresh console and of SETCOLOR with an empty string.
constexpr const char* kDefaultColorSpec = "W/N,N/W,N/N,N/N,N/W";
constexpr int kDefaultAttrs[5] = {0x07, 0x70, 0x00, 0x00, 0x70};

class Console {
public:
    static Console& get();

    // Replaces the back end (and resets all state); the console owns it.
    void attach(std::unique_ptr<Display> display);
    Display& display();
    bool attached() const { return display_ != nullptr; }
    // Back to the state at program start, keeping the display.
    void reset();

    // Hands the screen to the display now.
    void present();
    // Called after each drawing routine: presents at most ~60 times a second
    // during long work that never waits.
    void touched();
    // Takes one event from the display (up to timeout seconds) and files it.
    bool pump(double timeoutSecs);
    bool pumpUntil(double deadline);
    void presentIfDirty();
    // Applies a held-back release once its press has been read.
    void settleButtons();
    void file(const InputEvent& ev);

    Screen screen;
    int row = 0, col = 0;
    int cursorShape = 1;
    int attrs[5] = {kDefaultAttrs[0], kDefaultAttrs[1], kDefaultAttrs[2], kDefaultAttrs[3],
                    kDefaultAttrs[4]};
    std::string colorSpec = kDefaultColorSpec;
    bool blink = true;
    int dispNest = 0;
    std::deque<int> typeahead;
    int lastKey = 0;
    std::map<int, Block> keyBlocks;
    MouseDriver mouse;
    GlyphSet glyphs;
    std::string dateFormat = "mm/dd/yy";
    bool century = false;
    std::string device = "SCREEN";
    bool scoreboard = true;
    std::optional<std::pair<std::string, std::pair<int, int>>> savedSlot;  // image, cursor
    double lastPresent = -1;
    double lastWaitEnd = -1;
    bool dirty = true;
    std::optional<int> deferredButtons;  // a release held back for an unread press
    bool pointerReported = false;        // the terminal has told where the mouse is
    int fieldsTyping = 0;                // fields being typed into: the cursor shows
    int wheelLines = 0;                  // Up/Down keys a wheel notch gives; 0 none
    std::vector<const char*> callStack;
    std::string exitReport;  // the failure report, written to stderr once the display is shut
    PrinterState printer;
    std::optional<double> wakeAt;  // the earliest wake-up asked for the next wait

private:
    Console() = default;
    // What the display was last handed, to send only what changed since.
    struct Presented {
        bool valid = false;
        Screen screen;
        GlyphSet glyphs;
        int cursorRow = 0, cursorCol = 0;
        int cursorShape = 1;
        bool cursorVisible = true, blink = true;
        int pointerRow = -1, pointerCol = -1;
    };
    Presented presented_;
    std::unique_ptr<Display> display_;
    NullDisplay null_;  // answers while nothing is attached
};

// Writes text at a cell in an attribute, clipped at the screen's edge.
void writeAt(int row, int col, std::string_view text, int attr);

}  // namespace dorvan
