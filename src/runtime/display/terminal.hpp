#pragma once
// The terminal display back end: shows the screen on the terminal's normal
// screen through terminfo, reads raw keys and mouse reports, and puts the
// terminal back as it found it on every way out.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/display.hpp"
#include "runtime/display/term_colors.hpp"
#include "runtime/display/term_glyphs.hpp"

namespace dorvan {

// Everything the back end takes from outside; fromEnvironment() reads it
// from the process.
struct TerminalSetup {
    int inFd = 0;
    int outFd = 1;
    std::optional<std::string> term;  // TERM
    std::string colorterm;            // COLORTERM
    std::string colors;               // DORVAN_COLORS: "16", "256" or "direct"
    std::string escDelay;             // DORVAN_ESCDELAY, milliseconds
    bool remote = false;              // SSH_CONNECTION is set: input may come in pieces
    std::string palette;              // DORVAN_PALETTE: "0" leaves the terminal's palette
    std::string mouse;                // DORVAN_MOUSE: "0" turns the mouse off
    std::string glyphs;               // DORVAN_GLYPHS: "unicode" shows replaced glyphs
    std::optional<Charset> charset;   // default: from the locale (LC_CTYPE)
    bool handleSignals = true;        // restore on signals and at exit
    bool contrast = false;            // DORVAN_CONTRAST=1: the reading palette
    static TerminalSetup fromEnvironment();
};

class TerminalDisplay : public Display {
public:
    struct Impl;
    explicit TerminalDisplay(std::unique_ptr<Impl> impl);
    ~TerminalDisplay() override;

    void present(const Frame& frame) override;
    bool waitEvent(InputEvent& ev, double timeoutSecs) override;
    bool waitUntil(InputEvent& ev, double deadline) override;
    double nextSecond() override;
    // Only with replaced glyphs shown as Unicode block characters.
    bool isVGA() const override;
    bool hasMouse() const override;
    void tone(double hz, double seconds) override;
    // OSC 52: xterm (allowWindowOps), tmux (set-clipboard on), kitty, foot,
    // WezTerm take it; others ignore it.
    bool setClipboard(const std::string& utf8) override;
    double monotonic() override;
    WallTime wallNow() override;
    int videoMode() const override { return 3; }
    void shutdown() override;

    ColorMode colorMode() const;
    Charset charset() const;
    int escDelayMs() const;
    bool setsPalette() const;
    // Where the 80 x 25 screen stands in the terminal (centred when larger).
    int originRow() const;
    int originCol() const;
    uint64_t bytesWritten() const;

private:
    std::unique_ptr<Impl> impl_;
};

// The back end on standard input and output, set up from the environment;
// nullptr and a one-line reason when the terminal cannot be used (then it
// is left untouched).
std::unique_ptr<Display> makeTerminalDisplay(std::string& error);
std::unique_ptr<TerminalDisplay> makeTerminalDisplay(const TerminalSetup& setup,
                                                     std::string& error);

}  // namespace dorvan
