#include "runtime/display/terminal.hpp"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <mutex>
#include <vector>

#include "runtime/base/errno_text.hpp"
#include "runtime/codepage/codepage.hpp"
#include "runtime/display/contrast.hpp"
#include "runtime/display/term_clipboard.hpp"
#include "runtime/display/term_info.hpp"
#include "runtime/display/term_keys.hpp"
#include "runtime/display/term_palette.hpp"
#include "runtime/display/term_render.hpp"
#include "runtime/display/term_scroll.hpp"
#include "runtime/display/wall_clock.hpp"

namespace dorvan {

namespace {

// A lone Esc waits this long for the rest of a sequence: short enough not
// to be felt locally; over SSH a sequence may come in pieces that far apart.
constexpr int kDefaultEscDelayMs = 25;
constexpr int kRemoteEscDelayMs = 200;
constexpr size_t kRestoreMax = 512;

const int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Every other signal whose default action ends the process, but SIGXFSZ:
// the program ignores it, so a write past the file size limit fails as a
// write and is reported as one.
const int kEndSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2,
                           SIGPIPE, SIGALRM,   SIGTRAP, SIGXCPU, SIGVTALRM, SIGPROF,
                           SIGIO,   SIGSTKFLT, SIGPWR,  SIGSYS};
const int kOtherSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};

std::string envOr(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
        } else if (w < 0 && errno == EINTR) {
            continue;
        } else if (w < 0 && errno == EAGAIN) {
            pollfd pfd{fd, POLLOUT, 0};
            ::poll(&pfd, 1, 100);
        } else {
            return false;
        }
    }
    return true;
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Codes 200-211 as the block characters nearest their replaced glyphs, or
// as their own characters while they are not replaced.
void showReplacedGlyphs(TermRenderer& r, const GlyphSet* g) {
    static const std::array<std::string, 256> kOwn = glyphBytes(Charset::Utf8);
    for (int i = 0; i < 12; ++i) {
        std::string bytes;
        if (g && g->loaded[i]) {
            appendUtf8(bytes, nearestBlockCharacter(g->bitmap[i]));
        } else {
            bytes = kOwn[200 + i];
        }
        r.setGlyph(static_cast<uint8_t>(200 + i), std::move(bytes));
    }
}

}  // namespace

// All of the back end's state; the signal handlers reach the live one
// through a single pointer.
struct TerminalDisplay::Impl {
    TerminalSetup setup;
    TermInfo info;
    std::unique_ptr<TermRenderer> renderer;
    std::unique_ptr<KeyDecoder> decoder;
    ColorMode mode = ColorMode::Ansi16;
    Charset cs = Charset::Utf8;
    bool mouse = false;
    bool unicodeGlyphs = false;  // codes 200-211, while replaced, as block characters
    bool palette = false;
    bool contrast = false;  // the reading palette
    int escDelayMs = kDefaultEscDelayMs;
    int originRow = 0, originCol = 0;  // the screen's place when the terminal is larger

    termios original{};
    termios raw{};
    std::string enterSeq;  // after raw mode is set: mouse reporting, margins
    std::string leaveSeq;  // undoes enterSeq, resets colours, shows the cursor
    // Two restore buffers so a signal never sees one half rebuilt.
    char restoreBuf[2][kRestoreMax] = {};
    size_t restoreLen[2] = {0, 0};
    std::atomic<int> restoreIdx{0};
    std::atomic<bool> active{false};

    int wakeRead = -1, wakeWrite = -1;
    std::vector<char> altStack;
    struct sigaction oldActions[NSIG] = {};
    bool signalsInstalled = false;

    Screen lastScreen;
    Frame lastFrame;
    bool haveFrame = false;
    int width = kCols, height = kRows;
    bool tooSmall = false;
    bool noticeShown = false;
    bool resizePending = false;
    bool hungUp = false;
    double pendingSince = -1;
    uint64_t written = 0;
    std::string out;
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();

    static std::atomic<Impl*> live;

    ~Impl();
    bool open(std::string& error);
    bool check(std::string& error);
    void chooseModes();
    TermSequences sequences() const;
    bool marginsCanBeOff() const;
    std::unique_ptr<KeyDecoder> makeDecoder() const;
    void buildModeSequences(const TermSequences& seq);
    void openWakePipe();
    bool enter(std::string& error);
    void send(const std::string& bytes);
    void updateSize();
    void fullRedraw();
    void place(InputEvent& ev) const;
    void rebuildRestore();
    void restoreNow();  // async-signal-safe
    void reenterNow();  // async-signal-safe: after a stop
    void installSignals();
    void uninstallSignals();
    double now() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch).count();
    }
    static void onSignal(int sig);
    static void atExit();
};

std::atomic<TerminalDisplay::Impl*> TerminalDisplay::Impl::live{nullptr};

TerminalSetup TerminalSetup::fromEnvironment() {
    TerminalSetup s;
    if (const char* t = std::getenv("TERM")) s.term = t;
    s.colorterm = envOr("COLORTERM");
    s.colors = envOr("DORVAN_COLORS");
    s.escDelay = envOr("DORVAN_ESCDELAY");
    s.remote = !envOr("SSH_CONNECTION").empty();
    s.palette = envOr("DORVAN_PALETTE");
    s.contrast = envOr("DORVAN_CONTRAST") == "1";
    s.mouse = envOr("DORVAN_MOUSE");
    s.glyphs = envOr("DORVAN_GLYPHS");
    return s;
}

TerminalDisplay::Impl::~Impl() {
    restoreNow();
    uninstallSignals();
    if (wakeRead >= 0) ::close(wakeRead);
    if (wakeWrite >= 0) ::close(wakeWrite);
}

// --- opening ----------------------------------------------------------------

namespace {

Charset chooseCharset(const TerminalSetup& setup) {
    if (setup.charset) return *setup.charset;
    const char* codeset = nl_langinfo(CODESET);
    const std::string c = codeset ? codeset : "";
    if (c == "UTF-8" || c == "utf8") return Charset::Utf8;
    if (MB_CUR_MAX == 1 && c != "ANSI_X3.4-1968" && c != "ASCII") return Charset::Locale;
    return Charset::Ascii;
}

int chooseEscDelay(const TerminalSetup& setup) {
    int ms = setup.remote ? kRemoteEscDelayMs : kDefaultEscDelayMs;
    if (!setup.escDelay.empty()) {
        char* end = nullptr;
        long v = std::strtol(setup.escDelay.c_str(), &end, 10);
        if (end && *end == '\0' && v >= 0) ms = static_cast<int>(std::min(v, 5000L));
    }
    return ms;
}

bool reportsMouse(const TermInfo& info, const std::string& term) {
    static const char* kMouseTerms[] = {"xterm", "screen",  "tmux",    "rxvt",   "alacritty",
                                        "kitty", "foot",    "wezterm", "st-",    "vte",
                                        "gnome", "konsole", "putty",   "mintty", "contour"};
    bool known = info.raw("kmous") != nullptr || term == "st";
    for (const char* p : kMouseTerms) known = known || startsWith(term, p);
    return known;
}

termios rawModes(const termios& original) {
    termios raw = original;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace

bool TerminalDisplay::Impl::open(std::string& error) {
    if (!check(error)) return false;
    chooseModes();
    const TermSequences seq = sequences();
    contrast = setup.contrast;
    renderer = std::make_unique<TermRenderer>(mode, cs, seq, &shownPalette(contrast));
    unicodeGlyphs = setup.glyphs == "unicode" && cs == Charset::Utf8;
    decoder = makeDecoder();
    buildModeSequences(seq);
    raw = rawModes(original);
    openWakePipe();
    return enter(error);
}

// A terminal on both ends, of a known type that can place the cursor.
bool TerminalDisplay::Impl::check(std::string& error) {
    const int in = setup.inFd, outFd = setup.outFd;
    if (!::isatty(in)) {
        error = "la entrada estándar no es un terminal";
        return false;
    }
    if (!::isatty(outFd)) {
        error = "la salida estándar no es un terminal";
        return false;
    }
    if (!setup.term || setup.term->empty()) {
        error = "TERM no está puesta: no se sabe el tipo de terminal";
        return false;
    }
    const std::string& term = *setup.term;
    if (!info.load(term, outFd, error)) return false;
    if (!info.raw("cup") || info.flag("hc") || info.flag("gn")) {
        error = "el tipo de terminal «" + term + "» (TERM) no puede colocar el cursor";
        return false;
    }
    if (::tcgetattr(in, &original) != 0) {
        error = std::string("no se pueden leer los modos del terminal: ") + errnoText(errno);
        return false;
    }
    return true;
}

// What the terminal offers: colours, palette, character set, mouse.
void TerminalDisplay::Impl::chooseModes() {
    const std::string& term = *setup.term;
    const bool rgb = info.flag("RGB") || info.num("RGB") > 0 || info.raw("RGB") != nullptr;
    mode = chooseColorMode(setup.colors, setup.colorterm, rgb, info.num("colors"));
    palette = setsVgaPalette(term, mode, setup.palette);
    // A terminal that takes the palette has the 16-colour forms too, and
    // bright backgrounds need them.
    if (palette && mode == ColorMode::Ansi8 && setup.colors.empty()) mode = ColorMode::Ansi16;
    cs = chooseCharset(setup);
    escDelayMs = chooseEscDelay(setup);
    mouse = reportsMouse(info, term) && setup.mouse != "0";
}

// How to drive it.
TermSequences TerminalDisplay::Impl::sequences() const {
    TermSequences seq;
    const TermInfo* ti = &info;
    seq.cup = [ti](int r, int c) { return ti->cup(r, c); };
    if (auto s = info.str("clear"); !s.empty()) seq.clear = s;
    if (auto s = info.str("sgr0"); !s.empty()) seq.sgr0 = s;
    if (auto s = info.str("cnorm"); !s.empty()) seq.showCursor = s;
    if (auto s = info.str("civis"); !s.empty()) seq.hideCursor = s;
    seq.safeEol = marginsCanBeOff() || !info.flag("am") || info.flag("xenl");
    addScrolling(seq, info);
    return seq;
}

bool TerminalDisplay::Impl::marginsCanBeOff() const {
    return !info.str("rmam").empty() && !info.str("smam").empty();
}

std::unique_ptr<KeyDecoder> TerminalDisplay::Impl::makeDecoder() const {
    KeyDecoder::Options ko;
    ko.utf8 = cs == Charset::Utf8;
    if (cs == Charset::Locale) {
        for (int b = 0x80; b < 0x100; ++b) {
            char ch = static_cast<char>(b);
            wchar_t w = 0;
            std::mbstate_t st{};
            if (std::mbrtowc(&w, &ch, 1, &st) == 1) ko.singleByte[b] = static_cast<char32_t>(w);
        }
    }
    const TermInfo* ti = &info;
    ko.sequences = terminfoKeys([ti](const char* n) { return ti->raw(n); });
    return std::make_unique<KeyDecoder>(std::move(ko));
}

// What is sent on entering the program's modes and what undoes it.
void TerminalDisplay::Impl::buildModeSequences(const TermSequences& seq) {
    const bool linuxConsole = startsWith(*setup.term, "linux");
    const bool marginOff = marginsCanBeOff();
    // Never the alternate screen: what the program leaves must stay visible.
    if (marginOff) enterSeq += info.str("rmam");
    if (mouse) enterSeq += "\x1b[?1003h\x1b[?1006h";
    // Alt+letter as Esc and the letter (xterm's metaSendsEscape), not as an
    // 8-bit character; the terminal's own setting is saved and put back.
    if (!linuxConsole) enterSeq += "\x1b[?1036s\x1b[?1036h";
    if (palette) enterSeq += vgaPaletteSequence(shownPalette(contrast));
    if (palette) leaveSeq += paletteResetSequence();
    if (!linuxConsole) leaveSeq += "\x1b[?1036r";
    if (mouse) leaveSeq += "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
    if (marginOff) leaveSeq += info.str("smam");
    leaveSeq += seq.sgr0;
    leaveSeq += seq.showCursor;
    if (renderer) leaveSeq += renderer->leaveSequence();
}

void TerminalDisplay::Impl::openWakePipe() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    wakeRead = fds[0];
    wakeWrite = fds[1];
    for (int fd : fds) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

// Raw mode on, the restore ready for any way out, then the program's modes.
bool TerminalDisplay::Impl::enter(std::string& error) {
    updateSize();
    if (::tcsetattr(setup.inFd, TCSADRAIN, &raw) != 0) {
        error = std::string("no se pueden poner los modos del terminal: ") + errnoText(errno);
        return false;
    }
    rebuildRestore();
    active = true;
    if (setup.handleSignals) installSignals();
    send(enterSeq);
    return true;
}

void TerminalDisplay::Impl::send(const std::string& bytes) {
    if (bytes.empty() || hungUp) return;
    if (writeAll(setup.outFd, bytes.data(), bytes.size())) written += bytes.size();
}

void TerminalDisplay::Impl::updateSize() {
    winsize ws{};
    if (::ioctl(setup.outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        width = ws.ws_col;
        height = ws.ws_row;
    } else {
        width = kCols;
        height = kRows;
    }
    tooSmall = width < kCols || height < kRows;
    // A larger terminal shows the screen in its middle, the rest blank.
    originRow = tooSmall ? 0 : (height - kRows) / 2;
    originCol = tooSmall ? 0 : (width - kCols) / 2;
    if (renderer) renderer->setOrigin(originRow, originCol);
    if (renderer) renderer->setTerminalSize(width, height);
}

void TerminalDisplay::Impl::fullRedraw() {
    out.clear();
    if (tooSmall) {
        renderer->notice(out, width, height);
        noticeShown = true;
    } else {
        noticeShown = false;
        renderer->invalidate();
        if (haveFrame) renderer->render(lastFrame, out);
    }
    send(out);
    rebuildRestore();
}

// A mouse report in the terminal's cells becomes one in the screen's, or
// one from beside the screen (row and column -1) that only moves buttons.
void TerminalDisplay::Impl::place(InputEvent& ev) const {
    ev.row -= originRow;
    ev.col -= originCol;
    if (tooSmall || ev.row < 0 || ev.row >= kRows || ev.col < 0 || ev.col >= kCols) {
        ev.row = ev.col = -1;
        ev.leftPress = false;
        ev.wheel = 0;
    }
}

// Where the shell's prompt should land: below the last row that shows
// something, or on the program's own cursor row if that is lower.
void TerminalDisplay::Impl::rebuildRestore() {
    std::string s = "\x18";  // CAN: ends any sequence a signal cut short
    s += leaveSeq;
    if (tooSmall || !haveFrame) {
        s += "\r\n";
    } else {
        // From the bottom up: most screens show something on their last rows.
        int last = -1;
        for (int r = kRows - 1; r >= 0 && last < 0; --r)
            for (int c = 0; c < kCols; ++c) {
                const Cell& cell = lastScreen.at(r, c);
                const bool blankCh = cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
                if (!blankCh || lookOf(cell.attr, lastFrame.blink).bg != 0) {
                    last = r;
                    break;
                }
            }
        int row = std::max(last + 1, std::clamp(lastFrame.cursorRow, 0, kRows - 1));
        int col = row == lastFrame.cursorRow ? std::clamp(lastFrame.cursorCol, 0, kCols - 1) : 0;
        if (row + originRow < height) {
            s += info.cup(row + originRow, row == lastFrame.cursorRow ? col + originCol : 0);
        } else {
            s += info.cup(height - 1, 0);
            s += "\r\n";
        }
    }
    if (s.size() > kRestoreMax) s.resize(kRestoreMax);
    const int next = 1 - restoreIdx.load();
    std::memcpy(restoreBuf[next], s.data(), s.size());
    restoreLen[next] = s.size();
    restoreIdx.store(next);
}

void TerminalDisplay::Impl::restoreNow() {
    if (!active.exchange(false)) return;
    const int i = restoreIdx.load();
    writeAll(setup.outFd, restoreBuf[i], restoreLen[i]);
    ::tcsetattr(setup.inFd, TCSADRAIN, &original);
}

void TerminalDisplay::Impl::reenterNow() {
    if (active.exchange(true)) return;
    ::tcsetattr(setup.inFd, TCSADRAIN, &raw);
    writeAll(setup.outFd, enterSeq.data(), enterSeq.size());
    if (wakeWrite >= 0) {
        const char c = 'C';
        [[maybe_unused]] ssize_t n = ::write(wakeWrite, &c, 1);
    }
}

void TerminalDisplay::Impl::onSignal(int sig) {
    const int savedErrno = errno;
    Impl* d = live.load();
    if (sig == SIGWINCH) {
        if (d && d->wakeWrite >= 0) {
            const char c = 'W';
            [[maybe_unused]] ssize_t n = ::write(d->wakeWrite, &c, 1);
        }
    } else if (sig == SIGTSTP) {
        if (d) d->restoreNow();
        ::raise(SIGSTOP);
        if (d) d->reenterNow();
    } else if (sig == SIGCONT) {
        // Continued after a stop we did not see (SIGSTOP): modes may be lost.
        if (d && d->active.load()) {
            ::tcsetattr(d->setup.inFd, TCSADRAIN, &d->raw);
            if (d->wakeWrite >= 0) {
                const char c = 'C';
                [[maybe_unused]] ssize_t n = ::write(d->wakeWrite, &c, 1);
            }
        }
    } else {
        if (d) d->restoreNow();
        // The default action (end, core dump) as if we had not been here.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        ::sigaction(sig, &dfl, nullptr);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, sig);
        ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
        ::raise(sig);
    }
    errno = savedErrno;
}

void TerminalDisplay::Impl::atExit() {
    if (Impl* d = live.load()) d->restoreNow();
}

void TerminalDisplay::Impl::installSignals() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(&Impl::atExit); });
    altStack.resize(std::max<size_t>(SIGSTKSZ, 64 * 1024));
    stack_t st{};
    st.ss_sp = altStack.data();
    st.ss_size = altStack.size();
    ::sigaltstack(&st, nullptr);
    live.store(this);
    auto install = [&](int sig, int flags) {
        struct sigaction sa {};
        sa.sa_handler = &Impl::onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = flags;
        ::sigaction(sig, &sa, &oldActions[sig]);
    };
    for (int s : kFatalSignals) install(s, SA_ONSTACK);
    for (int s : kEndSignals) install(s, SA_ONSTACK);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) install(s, SA_ONSTACK);
    for (int s : kOtherSignals) install(s, SA_RESTART);
    signalsInstalled = true;
}

void TerminalDisplay::Impl::uninstallSignals() {
    if (!signalsInstalled) return;
    for (int s : kFatalSignals) ::sigaction(s, &oldActions[s], nullptr);
    for (int s : kEndSignals) ::sigaction(s, &oldActions[s], nullptr);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) ::sigaction(s, &oldActions[s], nullptr);
    for (int s : kOtherSignals) ::sigaction(s, &oldActions[s], nullptr);
    Impl* self = this;
    live.compare_exchange_strong(self, nullptr);
    stack_t st{};
    st.ss_flags = SS_DISABLE;
    ::sigaltstack(&st, nullptr);
    signalsInstalled = false;
}

// --- TerminalDisplay ---------------------------------------------------------

TerminalDisplay::TerminalDisplay(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TerminalDisplay::~TerminalDisplay() {
    shutdown();
}

void TerminalDisplay::present(const Frame& frame) {
    Impl& d = *impl_;
    if (!d.active || frame.screen == nullptr) return;
    d.lastScreen = *frame.screen;
    if (d.contrast) makeReadable(d.lastScreen, frame.blink);
    d.lastFrame = frame;
    d.lastFrame.screen = &d.lastScreen;
    d.lastFrame.glyphs = nullptr;
    d.haveFrame = true;
    if (d.unicodeGlyphs) showReplacedGlyphs(*d.renderer, frame.glyphs);
    if (d.tooSmall) {
        // Too small from the start: the notice at once, not wrapped fragments.
        if (!d.noticeShown) d.fullRedraw();
    } else {
        d.out.clear();
        d.renderer->render(d.lastFrame, d.out);
        d.send(d.out);
    }
    d.rebuildRestore();
}

bool TerminalDisplay::waitEvent(InputEvent& ev, double timeoutSecs) {
    return waitUntil(ev, timeoutSecs < 0 ? -1 : impl_->now() + timeoutSecs);
}

// Sleeps in poll() until input, a signal's wake-up or the deadline: nothing
// else wakes the process.
bool TerminalDisplay::waitUntil(InputEvent& ev, double until) {
    Impl& d = *impl_;
    const double deadline = until < 0 ? INFINITY : until;
    bool polled = false;
    for (;;) {
        if (d.resizePending) {
            d.resizePending = false;
            ev = InputEvent{};
            ev.type = InputEvent::Type::Resize;
            return true;
        }
        if (d.decoder->next(ev)) {
            if (ev.type == InputEvent::Type::Mouse) d.place(ev);
            return true;
        }
        const double now = d.now();
        double escExpiry = INFINITY;
        if (d.decoder->pending()) {
            if (d.pendingSince < 0) d.pendingSince = now;
            // A lone Esc waits the Esc delay; a sequence under way a little longer.
            const int ms = d.decoder->pendingLoneEsc() ? d.escDelayMs : std::max(d.escDelayMs, 50);
            escExpiry = d.pendingSince + ms / 1000.0;
            if (now >= escExpiry) {
                d.decoder->flush();
                d.pendingSince = -1;
                continue;
            }
        } else {
            d.pendingSince = -1;
        }
        if (polled && now >= deadline) return false;
        if (d.hungUp) {
            // No terminal left to read: wait out the time without spinning.
            if (std::isinf(deadline)) {
                ::pause();
                continue;
            }
            if (deadline > now) ::usleep(static_cast<useconds_t>((deadline - now) * 1e6));
            return false;
        }
        const double wait = std::min(deadline, escExpiry) - now;
        const int ms = std::isinf(wait) ? -1
                       : wait <= 0      ? 0
                                        : static_cast<int>(std::ceil(wait * 1000.0));
        pollfd fds[2] = {{d.setup.inFd, POLLIN, 0}, {d.wakeRead, POLLIN, 0}};
        const int n = ::poll(fds, d.wakeRead >= 0 ? 2 : 1, ms);
        polled = true;
        if (n <= 0) continue;
        if (d.wakeRead >= 0 && (fds[1].revents & POLLIN)) {
            char buf[64];
            bool resized = false, continued = false;
            ssize_t r;
            while ((r = ::read(d.wakeRead, buf, sizeof buf)) > 0)
                for (ssize_t i = 0; i < r; ++i) {
                    resized = resized || buf[i] == 'W';
                    continued = continued || buf[i] == 'C';
                }
            if (resized || continued) {
                d.updateSize();
                d.fullRedraw();
                if (resized) d.resizePending = true;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            char buf[4096];
            const ssize_t r = ::read(d.setup.inFd, buf, sizeof buf);
            if (r > 0) {
                d.decoder->feed(std::string_view(buf, static_cast<size_t>(r)));
            } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
                d.hungUp = true;
                if (d.setup.handleSignals) ::raise(SIGHUP);
            }
        }
    }
}

bool TerminalDisplay::isVGA() const {
    return impl_->unicodeGlyphs;
}

bool TerminalDisplay::hasMouse() const {
    return impl_->mouse;
}

void TerminalDisplay::tone(double, double) {
    // A terminal has only its bell; the frequency is not ours to choose.
    impl_->send("\a");
}

bool TerminalDisplay::setClipboard(const std::string& utf8) {
    impl_->send(clipboardSequence(utf8));
    return true;
}

double TerminalDisplay::monotonic() {
    return impl_->now();
}

double TerminalDisplay::nextSecond() {
    return impl_->now() + untilNextWallSecond();
}

WallTime TerminalDisplay::wallNow() {
    return localWallTime();
}

void TerminalDisplay::shutdown() {
    if (!impl_) return;
    impl_->restoreNow();
    impl_->uninstallSignals();
}

ColorMode TerminalDisplay::colorMode() const {
    return impl_->mode;
}
Charset TerminalDisplay::charset() const {
    return impl_->cs;
}
int TerminalDisplay::escDelayMs() const {
    return impl_->escDelayMs;
}
bool TerminalDisplay::setsPalette() const {
    return impl_->palette;
}
int TerminalDisplay::originRow() const {
    return impl_->originRow;
}
int TerminalDisplay::originCol() const {
    return impl_->originCol;
}
uint64_t TerminalDisplay::bytesWritten() const {
    return impl_->written;
}

std::unique_ptr<TerminalDisplay> makeTerminalDisplay(const TerminalSetup& setup,
                                                     std::string& error) {
    auto impl = std::make_unique<TerminalDisplay::Impl>();
    impl->setup = setup;
    if (!impl->open(error)) return nullptr;
    return std::make_unique<TerminalDisplay>(std::move(impl));
}

std::unique_ptr<Display> makeTerminalDisplay(std::string& error) {
    std::setlocale(LC_CTYPE, "");
    return makeTerminalDisplay(TerminalSetup::fromEnvironment(), error);
}

}  // namespace dorvan
