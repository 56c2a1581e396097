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
        {fds[0], "xterm", "standard input is not a terminal"},
        {p.slave, std::nullopt, "TERM is not set"},
        {p.slave, "", "TERM is not set"},
        {p.slave, "no-such-terminal-type", "unknown terminal type 'no-such-terminal-type'"},
        {p.slave, "dumb", "cannot place the cursor"},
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
    };
    const Case cases[] = {
        {"xterm-256color", "", "", "", "", ColorMode::Xterm256, true, 25},
        {"xterm-256color", "truecolor", "", "", "", ColorMode::Direct, true, 25},
        {"xterm", "", "", "", "100", ColorMode::Ansi8, true, 100},
        {"xterm-256color", "truecolor", "16", "0", "x", ColorMode::Ansi16, false, 25},
        {"tmux-256color", "", "direct", "", "", ColorMode::Direct, true, 25},
        {"vt100", "", "", "", "", ColorMode::Mono, false, 25},
    };
    for (const auto& c : cases) {
        TerminalSetup s = setupFor(p, c.term);
        s.colorterm = c.colorterm;
        s.colors = c.colors;
        s.mouse = c.mouse;
        s.escDelay = c.esc;
        std::string error;
        auto d = makeTerminalDisplay(s, error);
        ASSERT_TRUE(d) << c.term << ": " << error;
        EXPECT_EQ(d->colorMode(), c.mode) << c.term;
        EXPECT_EQ(d->hasMouse(), c.hasMouse) << c.term;
        EXPECT_EQ(d->escDelayMs(), c.escMs) << c.term;
        EXPECT_FALSE(d->isVGA());
        EXPECT_EQ(d->videoMode(), 3);
    }
    p.drain(10);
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
        {"SIGTERM", SIGTERM, true},  {"SIGHUP", SIGHUP, true},    {"SIGINT", SIGINT, true},
        {"SIGSEGV", SIGSEGV, false}, {"SIGABRT", SIGABRT, false}, {"SIGBUS", SIGBUS, false},
        {"SIGFPE", SIGFPE, false},   {"exit", 0, false},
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
            TerminalSetup s = setupFor(p);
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
    s.mouse = "0";  // the model takes screen output only
    std::string error;
    auto d = makeTerminalDisplay(s, error);
    ASSERT_TRUE(d) << error;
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
