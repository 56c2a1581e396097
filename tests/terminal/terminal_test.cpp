// The terminal back end on a pseudo-terminal: modes, input, resize, and the
// terminal put back on every way out.
#include "runtime/display/terminal.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "runtime/console/console.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/display/headless.hpp"
#include "screen/look.hpp"
#include "vt_model.hpp"

namespace dorvan {
namespace {

struct Pty {
    int master = -1, slave = -1;
    Pty(int cols = 80, int rows = 25) {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) ADD_FAILURE() << "openpty";
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    }
    ~Pty() {
        close(master);
        close(slave);
    }
    void resize(int cols, int rows) const {
        winsize ws{};
        ws.ws_col = static_cast<unsigned short>(cols);
        ws.ws_row = static_cast<unsigned short>(rows);
        ioctl(master, TIOCSWINSZ, &ws);
    }
    // What the program wrote so far, waiting up to ms for the first bytes.
    std::string drain(int ms = 50) const {
        std::string out;
        char buf[65536];
        for (;;) {
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, out.empty() ? ms : 20) <= 0) break;
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<size_t>(n));
        }
        return out;
    }
    void type(std::string_view s) const {
        ASSERT_EQ(write(master, s.data(), s.size()), ssize_t(s.size()));
    }
    termios modes() const {
        termios t{};
        tcgetattr(slave, &t);
        return t;
    }
};

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           a.c_cflag == b.c_cflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

TerminalSetup setupFor(const Pty& p, std::string term = "xterm-256color") {
    TerminalSetup s;
    s.inFd = s.outFd = p.slave;
    s.term = std::move(term);
    s.charset = Charset::Utf8;
    s.handleSignals = false;
    return s;
}

Screen textScreen(const char* text) {
    Screen s;
    for (int i = 0; text[i]; ++i) s.at(3, 10 + i).ch = static_cast<uint8_t>(text[i]);
    return s;
}

TEST(Terminal, RawOnTheNormalScreenThenRestored) {
    Pty p;
    const termios before = p.modes();
    std::string error;
    auto d = makeTerminalDisplay(setupFor(p), error);
    ASSERT_TRUE(d) << error;
    const termios raw = p.modes();
    EXPECT_FALSE(raw.c_lflag & (ICANON | ECHO | ISIG | IEXTEN));
    EXPECT_FALSE(raw.c_iflag & (IXON | ICRNL));
    EXPECT_FALSE(raw.c_oflag & OPOST);

    Screen s = textScreen("HOLA");
    Frame f;
    f.screen = &s;
    d->present(f);
    std::string out = p.drain();
    EXPECT_NE(out.find("\x1b[?1003h\x1b[?1006h"), std::string::npos) << "any-motion SGR mouse";
    EXPECT_EQ(out.find("\x1b[?1049h"), std::string::npos) << "never the alternate screen";
    EXPECT_EQ(out.find("\x1b[?47h"), std::string::npos);
    EXPECT_NE(out.find("HOLA"), std::string::npos);

    d->shutdown();
    EXPECT_TRUE(sameModes(p.modes(), before));
    out = p.drain();
    EXPECT_NE(out.find("\x1b[?1003l"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos) << "cursor shown";
    EXPECT_NE(out.find("\x1b[m"), std::string::npos) << "colours reset";
    EXPECT_NE(out.find("\x1b[5;1H"), std::string::npos) << "prompt below the last text";
    d->shutdown();
    d.reset();
    EXPECT_EQ(p.drain(20), "") << "restoring twice writes nothing";
}

TEST(Terminal, KeysArriveDecoded) {
    Pty p;
    std::string error;
    auto setup = setupFor(p);
    setup.escDelay = "10";
    auto d = makeTerminalDisplay(setup, error);
    ASSERT_TRUE(d) << error;
    InputEvent ev;
    EXPECT_FALSE(d->waitEvent(ev, 0)) << "polling with nothing typed";
    const double t0 = d->monotonic();
    EXPECT_FALSE(d->waitEvent(ev, 0.05));
    EXPECT_GE(d->monotonic() - t0, 0.045) << "a time-out waits its time";

    p.type("\x1b[A\x13\x03\x1a\xc3\xb1\xe2\x82\xac\x1b");
    const int want[] = {K_UP, 19, 3, 26, 164};
    for (int k : want) {
        ASSERT_TRUE(d->waitEvent(ev, 1));
        EXPECT_EQ(ev.type, InputEvent::Type::Key);
        EXPECT_EQ(ev.key, k);
    }
    ASSERT_TRUE(d->waitEvent(ev, 1));
    EXPECT_EQ(ev.type, InputEvent::Type::Refused) << "the euro sign has no byte";
    ASSERT_TRUE(d->waitEvent(ev, -1)) << "a lone Esc comes after the delay";
    EXPECT_EQ(ev.key, K_ESC);

    p.type("\x1b[<0;41;13M");
    ASSERT_TRUE(d->waitEvent(ev, 1));
    EXPECT_EQ(ev.type, InputEvent::Type::Mouse);
    EXPECT_EQ(ev.row, 12);
    EXPECT_EQ(ev.col, 40);
    EXPECT_TRUE(ev.leftPress);
}

TEST(Terminal, UnusableTerminalIsLeftUntouched) {
    Pty p;
    const termios before = p.modes();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    struct Case {
        int in;
        std::optional<std::string> term;
        const char* reason;
    };
    const Case cases[] = {
        {fds[0], "xterm", "la entrada estándar no es un terminal"},
        {p.slave, std::nullopt, "TERM no está puesta"},
        {p.slave, "", "TERM no está puesta"},
        {p.slave, "no-such-terminal-type", "tipo de terminal desconocido: «no-such-terminal-type»"},
        {p.slave, "dumb", "no puede colocar el cursor"},
    };
    for (const auto& c : cases) {
        TerminalSetup s = setupFor(p);
        s.inFd = c.in;
        s.term = c.term;
        std::string error;
        EXPECT_EQ(makeTerminalDisplay(s, error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    EXPECT_TRUE(sameModes(p.modes(), before));
    EXPECT_EQ(p.drain(20), "");
    close(fds[0]);
    close(fds[1]);
}

TEST(Terminal, SettingsFromTheEnvironment) {
    Pty p;
    struct Case {
        const char* term;
        const char *colorterm, *colors, *mouse, *esc;
        ColorMode mode;
        bool hasMouse;
        int escMs;
        bool remote = false;
        const char* palette = "";
        bool setsPalette = false;
    };
    const Case cases[] = {
        {"xterm-256color", "", "", "", "", ColorMode::Xterm256, true, 25},
        {"xterm-256color", "truecolor", "", "", "", ColorMode::Direct, true, 25},
        // 8 colours in terminfo: the palette is set, and with it the 16-colour forms.
        {"xterm", "", "", "", "100", ColorMode::Ansi16, true, 100, false, "", true},
        {"xterm", "", "", "", "", ColorMode::Ansi8, true, 25, false, "0", false},
        {"xterm-256color", "truecolor", "16", "0", "x", ColorMode::Ansi16, false, 25, false, "",
         true},
        {"tmux-256color", "", "direct", "", "", ColorMode::Direct, true, 25},
        {"vt100", "", "", "", "", ColorMode::Mono, false, 25},
        {"linux", "", "", "", "", ColorMode::Ansi8, true, 25},
        // Over SSH a sequence may arrive in pieces: a longer wait, unless set.
        {"xterm-256color", "", "", "", "", ColorMode::Xterm256, true, 200, true},
        {"xterm-256color", "", "", "", "40", ColorMode::Xterm256, true, 40, true},
    };
    for (const auto& c : cases) {
        TerminalSetup s = setupFor(p, c.term);
        s.colorterm = c.colorterm;
        s.colors = c.colors;
        s.mouse = c.mouse;
        s.escDelay = c.esc;
        s.remote = c.remote;
        s.palette = c.palette;
        std::string error;
        auto d = makeTerminalDisplay(s, error);
        ASSERT_TRUE(d) << c.term << ": " << error;
        EXPECT_EQ(d->colorMode(), c.mode) << c.term;
        EXPECT_EQ(d->hasMouse(), c.hasMouse) << c.term;
        EXPECT_EQ(d->escDelayMs(), c.escMs) << c.term;
        EXPECT_EQ(d->setsPalette(), c.setsPalette) << c.term << " " << c.palette;
        EXPECT_FALSE(d->isVGA());
        EXPECT_EQ(d->videoMode(), 3);
    }
    p.drain(10);
}

// What the program asks of the terminal on the way in, and puts back on the
// way out: the VGA palette and Esc-prefixed Meta.
TEST(Terminal, PaletteAndMetaModeSetThenPutBack) {
    struct Case {
        const char* term;
        const char* palette;
        bool setsPalette, setsMeta;
    };
    const Case cases[] = {
        {"xterm", "", true, true},
        {"xterm", "0", false, true},
        {"xterm-256color", "", false, true},
        {"linux", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.term) + " palette '" + c.palette + "'");
        Pty p;
        TerminalSetup s = setupFor(p, c.term);
        s.palette = c.palette;
        std::string error;
        auto d = makeTerminalDisplay(s, error);
        ASSERT_TRUE(d) << error;
        const std::string in = p.drain();
        d->shutdown();
        const std::string out = p.drain();
        // Colour 7 of SGR (white) is VGA's light grey, 15 its white, 3
        // (yellow) its brown, 12 (bright blue) its light blue.
        for (const char* entry : {"\x1b]4;7;rgb:aa/aa/aa\x1b\\", "\x1b]4;15;rgb:ff/ff/ff\x1b\\",
                                  "\x1b]4;3;rgb:aa/55/00\x1b\\", "\x1b]4;12;rgb:55/55/ff\x1b\\",
                                  "\x1b]4;0;rgb:00/00/00\x1b\\"})
            EXPECT_EQ(in.find(entry) != std::string::npos, c.setsPalette) << entry + 1;
        EXPECT_EQ(out.find("\x1b]104\x1b\\") != std::string::npos, c.setsPalette);
        EXPECT_EQ(in.find("\x1b[?1036s\x1b[?1036h") != std::string::npos, c.setsMeta);
        EXPECT_EQ(out.find("\x1b[?1036r") != std::string::npos, c.setsMeta);
    }
}

// Esc, a pause, then "[B": Down where the wait allows for a link, Esc and
// two characters where it is the short local one.
TEST(Terminal, SequenceSplitByALinkStillDecodes) {
    for (bool remote : {true, false}) {
        SCOPED_TRACE(remote ? "remote" : "local");
        Pty p;
        TerminalSetup s = setupFor(p);
        s.remote = remote;
        std::string error;
        auto d = makeTerminalDisplay(s, error);
        ASSERT_TRUE(d) << error;
        InputEvent ev;
        std::vector<int> keys;
        // A machine so busy that the pieces came far more than 50 ms apart
        // proves nothing: try again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            keys.clear();
            const double t0 = d->monotonic();
            p.type("\x1b");
            const bool early = d->waitEvent(ev, 0.05);
            const double gap = d->monotonic() - t0;
            p.type("[B");
            if (early) keys.push_back(ev.key);
            while (d->waitEvent(ev, 0.3)) keys.push_back(ev.key);
            if (gap < 0.15) break;
        }
        if (remote)
            EXPECT_EQ(keys, std::vector<int>{K_DOWN});
        else
            EXPECT_EQ(keys, (std::vector<int>{K_ESC, '[', 'B'}));
    }
}

// Too small from the start: the notice in the first frame, never the
// screen cut into pieces; a larger terminal shows it in the middle, and
// mouse reports follow it there.
TEST(Terminal, SizesFromTheStartNoticeThenCentred) {
    Pty p(60, 20);
    TerminalSetup s = setupFor(p);
    s.handleSignals = true;
    std::string error;
    auto d = makeTerminalDisplay(s, error);
    ASSERT_TRUE(d) << error;
    Screen scr = textScreen("CONTENIDO");
    Frame f;
    f.screen = &scr;
    d->present(f);
    std::string out = p.drain();
    EXPECT_NE(out.find("demasiado pequeña (60 x 20)"), std::string::npos) << out;
    EXPECT_EQ(out.find("CONTENIDO"), std::string::npos);
    InputEvent ev;
    p.type("\x1b[<0;5;5M");
    ASSERT_TRUE(d->waitEvent(ev, 1));
    EXPECT_EQ(ev.row, -1) << "no screen to click on";
    EXPECT_FALSE(ev.leftPress);

    struct Size {
        int cols, rows, originRow, originCol;
    };
    const Size sizes[] = {{80, 25, 0, 0}, {120, 40, 7, 20}, {81, 26, 0, 0}, {100, 30, 2, 10}};
    for (const Size& z : sizes) {
        SCOPED_TRACE(std::to_string(z.cols) + " x " + std::to_string(z.rows));
        p.resize(z.cols, z.rows);
        raise(SIGWINCH);
        ASSERT_TRUE(d->waitEvent(ev, 1));
        EXPECT_EQ(ev.type, InputEvent::Type::Resize);
        out = p.drain();
        EXPECT_NE(out.find("CONTENIDO"), std::string::npos);
        EXPECT_EQ(d->originRow(), z.originRow);
        EXPECT_EQ(d->originCol(), z.originCol);
        test::VtModel vt(z.cols, z.rows);
        vt.feed(out);
        auto textAt = [&](int r, int c, int n) {
            std::string t;
            for (int i = 0; i < n; ++i) t += static_cast<char>(vt.at(r, c + i).ch);
            return t;
        };
        // "CONTENIDO" stands on screen row 3, column 10.
        EXPECT_EQ(textAt(z.originRow + 3, z.originCol + 10, 9), "CONTENIDO");
        // The screen's cells carry its colours; the rest is blank in the
        // terminal's own.
        EXPECT_NE(vt.at(z.originRow, z.originCol).pen.bg, -1);
        EXPECT_NE(vt.at(z.originRow + 24, z.originCol + 79).pen.bg, -1);
        if (z.originCol > 0) {
            EXPECT_EQ(vt.at(z.originRow, z.originCol - 1), test::VtCell{});
        }
        if (z.originRow > 0) {
            EXPECT_EQ(vt.at(z.originRow - 1, z.originCol), test::VtCell{});
        }
        if (z.cols > 80) {
            EXPECT_EQ(vt.at(z.originRow + 3, z.originCol + 80), test::VtCell{});
        }
        // The screen's cell (4, 9) is the terminal's (origin + 4, origin + 9).
        p.type("\x1b[<0;" + std::to_string(z.originCol + 10) + ";" +
               std::to_string(z.originRow + 5) + "M");
        ASSERT_TRUE(d->waitEvent(ev, 1));
        EXPECT_EQ(ev.type, InputEvent::Type::Mouse);
        EXPECT_EQ(ev.row, 4);
        EXPECT_EQ(ev.col, 9);
        EXPECT_TRUE(ev.leftPress);
        if (z.originCol > 0) {
            // Beside the screen: a release still counts, a press does not.
            p.type("\x1b[<0;1;1m\x1b[<0;1;1M");
            ASSERT_TRUE(d->waitEvent(ev, 1));
            EXPECT_EQ(ev.row, -1);
            EXPECT_EQ(ev.buttons, 0);
            ASSERT_TRUE(d->waitEvent(ev, 1));
            EXPECT_EQ(ev.row, -1);
            EXPECT_FALSE(ev.leftPress);
        }
        p.type("\x1b[<0;1;1m");
        ASSERT_TRUE(d->waitEvent(ev, 1));
    }
    d->shutdown();
}

TEST(Terminal, ResizeShowsNoticeThenTheScreenAgain) {
    Pty p;
    struct sigaction old {};
    sigaction(SIGWINCH, nullptr, &old);
    TerminalSetup s = setupFor(p);
    s.handleSignals = true;
    std::string error;
    auto d = makeTerminalDisplay(s, error);
    ASSERT_TRUE(d) << error;
    Screen scr = textScreen("CONTENIDO");
    Frame f;
    f.screen = &scr;
    d->present(f);
    p.drain();

    p.resize(60, 20);
    raise(SIGWINCH);
    InputEvent ev;
    ASSERT_TRUE(d->waitEvent(ev, 1));
    EXPECT_EQ(ev.type, InputEvent::Type::Resize);
    std::string out = p.drain();
    EXPECT_NE(out.find("demasiado pequeña (60 x 20)"), std::string::npos) << out;
    d->present(f);  // kept, not drawn
    EXPECT_EQ(p.drain(20), "");

    p.resize(100, 30);
    raise(SIGWINCH);
    ASSERT_TRUE(d->waitEvent(ev, 1));
    EXPECT_EQ(ev.type, InputEvent::Type::Resize);
    out = p.drain();
    EXPECT_NE(out.find("CONTENIDO"), std::string::npos) << "redrawn from the last frame";
    d->shutdown();
    struct sigaction now {};
    sigaction(SIGWINCH, nullptr, &now);
    EXPECT_EQ(now.sa_handler, old.sa_handler) << "handlers handed back";
}

// Each way out in a child process: the terminal must come back to its modes
// with mouse reporting off and the cursor shown, and the child must end as
// the signal says.
TEST(Terminal, RestoredOnEveryWayOut) {
    struct Case {
        const char* name;
        int sig;  // 0: exit() without shutdown, caught by atexit
        bool fromOutside;
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, true},
        {"SIGHUP", SIGHUP, true},
        {"SIGINT", SIGINT, true},
        {"SIGSEGV", SIGSEGV, false},
        {"SIGABRT", SIGABRT, false},
        {"SIGBUS", SIGBUS, false},
        {"SIGFPE", SIGFPE, false},
        {"exit", 0, false},
        // Signals nobody expects a text program to get still end it cleanly.
        {"SIGUSR1", SIGUSR1, true},
        {"SIGUSR2", SIGUSR2, true},
        {"SIGPIPE", SIGPIPE, true},
        {"SIGALRM", SIGALRM, true},
        {"SIGXCPU", SIGXCPU, true},
        {"SIGVTALRM", SIGVTALRM, true},
        {"SIGPROF", SIGPROF, true},
        {"SIGIO", SIGIO, true},
        {"SIGSYS", SIGSYS, false},
        {"SIGTRAP", SIGTRAP, false},
        {"SIGRTMIN", SIGRTMIN, true},
        {"SIGRTMAX", SIGRTMAX, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Pty p;
        const termios before = p.modes();
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            TerminalSetup s = setupFor(p, "xterm");
            s.handleSignals = true;
            std::string error;
            auto d = makeTerminalDisplay(s, error);
            if (!d) _exit(100);
            Screen scr = textScreen("VIVO");
            Frame f;
            f.screen = &scr;
            d->present(f);
            [[maybe_unused]] ssize_t n = write(ready[1], "r", 1);
            if (c.sig == 0) std::exit(3);
            if (c.fromOutside) {
                for (;;) pause();
            }
            raise(c.sig);
            _exit(101);
        }
        close(ready[1]);
        std::string out;
        char b;
        pollfd pf{ready[0], POLLIN, 0};
        while (poll(&pf, 1, 5000) > 0 && read(ready[0], &b, 1) != 1) {
        }
        out += p.drain();
        if (c.fromOutside) kill(pid, c.sig);
        int status = 0;
        waitpid(pid, &status, 0);
        out += p.drain();
        close(ready[0]);
        if (c.sig == 0) {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 3);
        } else {
            ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
            EXPECT_EQ(WTERMSIG(status), c.sig);
        }
        EXPECT_TRUE(sameModes(p.modes(), before));
        const size_t frame = out.find("VIVO");
        ASSERT_NE(frame, std::string::npos);
        EXPECT_NE(out.find("\x1b[?1003l", frame), std::string::npos);
        EXPECT_NE(out.find("\x1b[?25h", frame), std::string::npos);
        EXPECT_NE(out.find("\x1b]104\x1b\\", frame), std::string::npos) << "palette back";
        EXPECT_NE(out.find("\x1b[?1036r", frame), std::string::npos) << "Meta mode back";
    }
}

// The program's twelve glyphs, as SCRREDEFIN loads them.
GlyphSet programGlyphs() {
    Console::get().attach(std::make_unique<HeadlessDisplay>());
    SCRREDEFIN();
    GlyphSet g = Console::get().glyphs;
    Console::get().reset();
    return g;
}

constexpr char32_t kChosen[12] = {0x1FB7D, 0x1FB7E, 0x258F,  0x2595,  0x2594,  0x2581,
                                  0x1FB7C, 0x1FB7F, 0x1FB4A, 0x1FB3F, 0x1FB65, 0x1FB5A};

TEST(UnicodeGlyphs, NearestCharacterOfEachBitmap) {
    const GlyphSet g = programGlyphs();
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(g.loaded[i]);
        EXPECT_EQ(nearestBlockCharacter(g.bitmap[i]), kChosen[i]) << 200 + i;
    }
    struct Case {
        uint8_t top, rest;
        char32_t ch;
    } cases[] = {{0, 0, U' '}, {0xFF, 0xFF, 0x2588}, {0xF0, 0xF0, 0x258C}, {0x0F, 0x0F, 0x2590}};
    for (const auto& c : cases) {
        uint8_t bits[16];
        std::fill(bits, bits + 16, c.rest);
        bits[0] = c.top;
        EXPECT_EQ(nearestBlockCharacter(bits), c.ch);
    }
    uint8_t upper[16] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(nearestBlockCharacter(upper), 0x2580u);
}

TEST(UnicodeGlyphs, AskedForOnAUtf8TerminalOnly) {
    Pty p;
    struct Case {
        const char* glyphs;
        Charset cs;
        bool vga;
    } cases[] = {{"", Charset::Utf8, false},
                 {"unicode", Charset::Utf8, true},
                 {"unicode", Charset::Ascii, false},
                 {"other", Charset::Utf8, false}};
    for (const auto& c : cases) {
        TerminalSetup s = setupFor(p);
        s.glyphs = c.glyphs;
        s.charset = c.cs;
        std::string error;
        auto d = makeTerminalDisplay(s, error);
        ASSERT_TRUE(d) << error;
        EXPECT_EQ(d->isVGA(), c.vga) << c.glyphs;
    }
    p.drain(10);
}

TEST(UnicodeGlyphs, ShownOnlyWhileReplaced) {
    Pty p;
    TerminalSetup s = setupFor(p);
    s.glyphs = "unicode";
    s.mouse = "0";
    std::string error;
    auto d = makeTerminalDisplay(s, error);
    ASSERT_TRUE(d) << error;
    p.drain();  // the terminal's modes; the model takes screen output only
    Screen screen;
    for (int i = 0; i < 12; ++i) screen.at(5, 10 + i).ch = static_cast<uint8_t>(200 + i);
    screen.at(5, 30).ch = 199;  // not one of the twelve
    GlyphSet none;
    const GlyphSet loaded = programGlyphs();
    Frame f;
    f.screen = &screen;
    f.cursorVisible = false;
    test::VtModel vt;
    auto expectRow = [&](bool replaced) {
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(vt.at(5, 10 + i).ch, replaced ? kChosen[i] : kCp437[200 + i]) << 200 + i;
        EXPECT_EQ(vt.at(5, 30).ch, kCp437[199]);
    };
    // Standard glyphs, then replaced, then standard again, on an unchanged screen.
    for (const bool replaced : {false, true, false, true}) {
        f.glyphs = replaced ? &loaded : &none;
        d->present(f);
        vt.feed(p.drain());
        expectRow(replaced);
    }
    // Only some replaced: the others keep their own characters.
    GlyphSet some;
    some.loaded[4] = true;
    std::copy(loaded.bitmap[4], loaded.bitmap[4] + 16, some.bitmap[4]);
    f.glyphs = &some;
    d->present(f);
    vt.feed(p.drain());
    EXPECT_EQ(vt.at(5, 14).ch, 0x2594u);
    EXPECT_EQ(vt.at(5, 10).ch, kCp437[200]);
    EXPECT_EQ(vt.at(5, 15).ch, kCp437[205]);
    d->shutdown();
    p.drain(10);
}

}  // namespace
}  // namespace dorvan
