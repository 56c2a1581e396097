#pragma once
// The console services the program draws and reads through: one 25 x 80
// screen of character/attribute bytes, colours, cursor, keyboard, time,
// speaker, two stock dialogs and the default failure report.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/base/date.hpp"
#include "runtime/base/error_info.hpp"
#include "runtime/base/program_exit.hpp"
#include "runtime/console/strings.hpp"
#include "runtime/keys/keys.hpp"

namespace dorvan {

constexpr int MAXROW = 24;
constexpr int MAXCOL = 79;

using Block = std::function<void()>;
// A palette: colour strings by role (see the controls).
using Palette = std::vector<std::string>;
// The roles of a palette's five entries.
enum PaletteSlot : size_t {
    PAL_TEXT = 0,       // an item's text at rest; a window's background
    PAL_BEVEL = 1,      // a button's bevel and the blanks around it
    PAL_HOT = 2,        // an item's hot character at rest
    PAL_FOCUS = 3,      // the highlighted item's text; the message line
    PAL_FOCUS_HOT = 4,  // the highlighted item's hot character
};

// --- colours --------------------------------------------------------------
// Attribute of pair nPair (0 standard, 1 enhanced, ...) of a colour
// string; pairs missing or empty take fallback.
int COLORATTR(std::string_view cSpec, int nPair = 0, int fallback = 0x07);
std::string SETCOLOR(std::optional<std::string_view> cSpec = std::nullopt);
bool SETBLINK(std::optional<bool> lOn = std::nullopt);
// Attribute of pair nPair of the current colour.
int CURRENTATTR(int nPair = 0);

// --- position and output --------------------------------------------------
void DEVPOS(double nRow, double nCol);
void SETPOS(double nRow, double nCol);
int ROW();
int COL();
void DEVOUT(std::string_view cText, std::optional<std::string_view> cColor = std::nullopt);
void DEVOUT(double nValue, std::optional<std::string_view> cColor = std::nullopt);
void DEVOUTPICT(std::string_view cText, std::string_view cPicture,
                std::optional<std::string_view> cColor = std::nullopt);
void DEVOUTPICT(double nValue, std::string_view cPicture,
                std::optional<std::string_view> cColor = std::nullopt);
void QOUT(std::string_view cText = "");
void SCROLL();
void SCROLL(double nTop, double nLeft, double nBottom, double nRight, int nLines = 0);
// nType 1: single line, 2: double line; or a frame of 8 characters from the
// top-left corner clockwise with an optional ninth fill character.
void DISPBOX(double nTop, double nLeft, double nBottom, double nRight, int nType,
             std::optional<std::string_view> cColor = std::nullopt);
void DISPBOX(double nTop, double nLeft, double nBottom, double nRight, std::string_view cFrame,
             std::optional<std::string_view> cColor = std::nullopt);
// Images are character/attribute byte pairs, row by row; edges clip to the screen.
std::string SAVESCREEN(double nTop = 0, double nLeft = 0, double nBottom = MAXROW,
                       double nRight = MAXCOL);
void RESTSCREEN(double nTop, double nLeft, double nBottom, double nRight,
                const std::string& cImage);
// The single whole-screen slot, screen and cursor; restoring empties it.
void XSAVESCR();
void XRESTSCR();
int SETCURSOR(std::optional<int> nShape = std::nullopt);
void DISPBEGIN();
void DISPEND();

// --- keyboard and time ------------------------------------------------------
// No argument: a key or 0 now; n: waits up to n seconds; 0: waits for ever.
int INKEY(std::optional<double> nSecs = std::nullopt);
int LASTKEY();
// The key waiting to be read, left waiting; 0 when there is none.
int NEXTKEY();
Block SETKEY(int nKey);
void SETKEY(int nKey, Block bAction);
void KEYBOARD(std::string_view cKeys);  // empties the type-ahead, queues cKeys
void KEYBOARDPUT(int nKey);             // queues one key code (any code)
void TONE(double nFreq, double nTicks);
// The low short beep that refuses a key, a move past an end or a wrong entry.
void ERRORTONE();
// Puts lines of text (code page 850) on the system's clipboard, as UTF-8
// lines each ended by LF; false when the display has none.
bool SETCLIPBRD(const std::vector<std::string>& aLines);
double SECONDSMONO();  // monotonic seconds, for time limits
// Presents the screen and blocks until input arrives or nSecs pass. Input is
// queued (keys to the type-ahead, mouse to the driver), not consumed.
void WAITINPUT(double nSecs);
// Presents the screen and blocks until input arrives, the monotonic time
// nDeadline (< 0: none) or the earliest wake-up asked for since the last
// such wait, whichever comes first; the wake-ups asked for are then spent.
void WAITINPUTUNTIL(double nDeadline);
// What was just drawn shows the time of day: the next WAITINPUTUNTIL ends
// when the wall clock reaches its next whole second.
void WAKEONTICK();
// What was just drawn changes by itself in nSecs (a blink, a timer): the
// next WAITINPUTUNTIL ends by then.
void WAKEWITHIN(double nSecs);
// Seconds until the wall clock reaches its next whole second (never 0).
double SECONDSTOTICK();
// Presents and waits up to nSecs, ending early when a key is queued; the
// key stays queued.
void KEYPAUSE(double nSecs);
// How many Up or Down keys a notch of the mouse wheel queues (0: none, the
// default); returns the previous number.
int SETWHEEL(std::optional<int> nLines = std::nullopt);

// --- settings ---------------------------------------------------------------
enum : int { SET_DATEFORMAT = 4, SET_DEVICE = 20, SET_SCOREBOARD = 32, SET_CENTURY = 5 };
// Logical settings use "ON"/"OFF"; returns the previous value.
std::string SET(int nSet, std::optional<std::string_view> cValue = std::nullopt);

// --- date and time ------------------------------------------------------------
Date DATE();
std::string TIME();
Date CTOD(std::string_view cDate);  // in the current date format; empty when invalid
std::string DTOC(Date dDate);

// --- dialogs and failures -----------------------------------------------------
int ALERT(std::string_view cMessage, std::vector<std::string> aOptions = {});

enum class ErrorChoice { Retry, Default };
// The default failure report. "Quit" writes the report to standard error and
// throws ProgramExit{1}; otherwise the caller retries or takes the default.
ErrorChoice RAISEERROR(const ErrorInfo& e);
// Routine names for the report's "Called from" lines.
struct CallFrame {
    explicit CallFrame(const char* name);
    ~CallFrame();
    CallFrame(const CallFrame&) = delete;
    CallFrame& operator=(const CallFrame&) = delete;
};

}  // namespace dorvan
