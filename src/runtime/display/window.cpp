#include "runtime/display/window.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <utility>
#include <vector>

#include "runtime/display/contrast.hpp"
#include "runtime/display/wall_clock.hpp"
#include "runtime/display/window_audio.hpp"
#include "runtime/display/window_font.hpp"
#include "runtime/display/window_keys.hpp"
#include "runtime/display/window_raster.hpp"

namespace dorvan {

namespace {

constexpr const char* kNoSession =
    "no se puede abrir una ventana: no hay sesión gráfica (DISPLAY o WAYLAND_DISPLAY)";

class WindowDisplay : public Display {
public:
    explicit WindowDisplay(const WindowSetup& setup) : setup_(setup), raster_(font_) {
        if (setup.contrast) {
            std::array<uint32_t, 16> colours{};
            for (int i = 0; i < 16; ++i) {
                const Rgb c = shownPalette(true)[i];
                colours[i] = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
            }
            raster_.setColours(colours);
        }
    }
    ~WindowDisplay() override { shutdown(); }

    bool open(std::string& error);
    void present(const Frame& frame) override;
    bool waitEvent(InputEvent& ev, double timeoutSecs) override;
    bool isVGA() const override { return true; }
    bool hasMouse() const override { return setup_.mouse; }
    void tone(double hz, double seconds) override {
        if (speaker_) speaker_->tone(hz, seconds, monotonic());
    }
    bool setClipboard(const std::string& utf8) override {
        return window_ && SDL_SetClipboardText(utf8.c_str()) == 0;
    }
    double monotonic() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
    }
    WallTime wallNow() override;
    double nextSecond() override;
    int videoMode() const override { return 3; }
    void shutdown() override;
    uint64_t framesShown() const { return frames_; }

private:
    void redraw(bool force);
    void show(int rowFirst, int rowLast, bool whole);
    void translate(const SDL_Event& e);
    void pointerCell(int x, int y, int& row, int& col) const;
    void mouseEvent(int x, int y, bool leftPress, int wheel = 0);

    WindowSetup setup_;
    // Must stay declared before raster_, whose constructor is given it; members are built in
    // declaration order. open() fills it in later.
    VgaFont font_;
    Rasterizer raster_;
    std::vector<uint32_t> pixels_ = std::vector<uint32_t>(kPixW * kPixH, 0);
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Speaker> speaker_;
    // Set as soon as SDL video is up, so that shutdown() also cleans up after an open() that
    // failed further on.
    bool videoUp_ = false;
    uint64_t frames_ = 0;

    Screen screen_;
    GlyphSet glyphs_;
    Frame frame_;
    bool haveFrame_ = false;
    // The blink phase the pixel buffer was last drawn in; waitEvent() compares it with the present
    // phase to see whether a redraw is due.
    BlinkPhase drawnPhase_;
    std::deque<InputEvent> queue_;
    // True while the text event belonging to the last key press should be dropped, because the key
    // itself was already handled.
    bool swallowText_ = false;
    int buttons_ = 0;
    // Cell and buttons of the last mouse event queued. The -1 matches no cell, so the first
    // movement is always reported.
    int lastRow_ = -1, lastCol_ = -1, lastButtons_ = 0;
    // Where show() last placed the scaled picture in the window, in surface pixels; pointerCell()
    // uses it to map the mouse back to cells.
    SDL_Rect dest_{0, 0, kPixW, kPixH};
    std::chrono::steady_clock::time_point epoch_ = std::chrono::steady_clock::now();
};

bool WindowDisplay::open(std::string& error) {
    const std::string path = setup_.fontPath.empty() ? kDefaultFontPath : setup_.fontPath;
    if (!loadPsfFont(path, font_, error)) return false;
    // Signals keep their usual effect: ending the process ends the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The screen is copied in place into the window's own image (shared memory
    // with the X server): a GPU renderer, or Mesa's software one, only costs.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        error = kNoSession;
        return false;
    }
    // Only the sessions that are named are tried: a DISPLAY that names no
    // server must not lead SDL on to Wayland, which complains on standard
    // error before the program can say what is wrong.
    if (!set("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, !set("WAYLAND_DISPLAY") ? "x11"
                                          : set("DISPLAY")        ? "wayland,x11"
                                                                  : "wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        // The session named is not there (a DISPLAY with no server behind it).
        error = set("SDL_VIDEODRIVER")
                    ? std::string("no se puede abrir una ventana: ") + SDL_GetError()
                    : std::string(kNoSession) + ": " + SDL_GetError();
        return false;
    }
    videoUp_ = true;
    // Without a graphical session SDL may fall back to a display nobody sees.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!std::getenv("SDL_VIDEODRIVER") && driver != "x11" && driver != "wayland") {
        error = kNoSession;
        return false;
    }
    // The largest whole scale that fits the desktop with room for its panels.
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = std::max(1, std::min((usable.w - 40) / kPixW, (usable.h - 60) / kPixH));
    scale = std::min(scale, 2);
    window_ = SDL_CreateWindow("DORVAN", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               kPixW * scale, kPixH * scale, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        error = std::string("no se puede abrir una ventana: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, kPixW, kPixH);
    if (!SDL_GetWindowSurface(window_)) {
        error = std::string("no se puede dibujar en la ventana: ") + SDL_GetError();
        return false;
    }
    // The program draws its own pointer on the text screen.
    if (setup_.mouse) SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    frame_.screen = &screen_;
    frame_.glyphs = &glyphs_;
    show(0, -1, true);
    // After the first frame: without a sound device the sound library's
    // probing takes a tenth of a second, and the window would stay blank.
    // (Opened later, at the first tone, it left the video's end to crash
    // now and then on an X error.)
    speaker_ = std::make_unique<Speaker>();
    return true;
}

void WindowDisplay::shutdown() {
    // Marked done first: an X error while the video quits ends the process
    // through exit(), which runs this again from the console's destructor.
    speaker_.reset();
    SDL_Window* w = std::exchange(window_, nullptr);
    if (w) SDL_DestroyWindow(w);
    if (std::exchange(videoUp_, false)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Quit();
    }
}

WallTime WindowDisplay::wallNow() {
    return localWallTime();
}

double WindowDisplay::nextSecond() {
    return monotonic() + untilNextWallSecond();
}

void WindowDisplay::present(const Frame& given) {
    if (!window_ || given.screen == nullptr) return;
    // The reading palette shows some texts in other colours.
    Frame frame = given;
    Screen readable;
    if (setup_.contrast) {
        readable = *given.screen;
        makeReadable(readable, given.blink);
        frame.screen = &readable;
    }
    // The wait loop hands the same frame over many times a second.
    const GlyphSet noGlyphs;
    const GlyphSet& g = frame.glyphs ? *frame.glyphs : noGlyphs;
    if (haveFrame_ && *frame.screen == screen_ && std::memcmp(&g, &glyphs_, sizeof g) == 0 &&
        frame.cursorRow == frame_.cursorRow && frame.cursorCol == frame_.cursorCol &&
        frame.cursorVisible == frame_.cursorVisible && frame.cursorShape == frame_.cursorShape &&
        frame.blink == frame_.blink && frame.pointerRow == frame_.pointerRow &&
        frame.pointerCol == frame_.pointerCol)
        return;
    screen_ = *frame.screen;
    glyphs_ = frame.glyphs ? *frame.glyphs : GlyphSet{};
    frame_ = frame;
    frame_.screen = &screen_;
    frame_.glyphs = &glyphs_;
    haveFrame_ = true;
    redraw(false);
}

// Draws what changed since the last frame (or everything) and shows it.
void WindowDisplay::redraw(bool force) {
    if (!haveFrame_ || !window_) return;
    if (force) raster_.invalidate();
    drawnPhase_ = blinkPhaseAt(monotonic());
    int first = 0, last = -1;
    const bool changed = raster_.draw(frame_, drawnPhase_, pixels_.data(), first, last);
    if (changed || force) show(first, last, force);
}

// Copies rows of cells to the window at the largest whole scale that fits,
// centred, the rest black; only those rows go to the X server.
void WindowDisplay::show(int rowFirst, int rowLast, bool whole) {
    // Fetched on every call because SDL invalidates the old surface when the window is resized.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return;
    const int scale = std::max(1, std::min(s->w / kPixW, s->h / kPixH));
    dest_ = SDL_Rect{(s->w - kPixW * scale) / 2, (s->h - kPixH * scale) / 2, kPixW * scale,
                     kPixH * scale};
    // A full repaint also clears the borders, which the row copy never touches. It ignores the
    // rows passed in and takes every row, or none before the first frame.
    if (whole) {
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
        rowFirst = 0;
        rowLast = haveFrame_ ? kRows - 1 : -1;
    }
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    // The buffer holds 0xRRGGBB values; a surface with the same layout takes them unchanged, any
    // other needs each pixel mapped.
    const bool direct = s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
                        s->format->Gmask == 0x00FF00 && s->format->Bmask == 0x0000FF;
    // Turns inclusive cell rows into a half-open range of pixel lines: rows 3 to 4 give 3 * kCellH
    // up to 5 * kCellH. A last row of -1 with a first row of 0 gives an empty range.
    const int yFrom = rowFirst * kCellH, yTo = (rowLast + 1) * kCellH;
    std::vector<uint32_t> line(static_cast<size_t>(kPixW * scale));
    for (int y = yFrom; y < yTo; ++y) {
        const uint32_t* src = pixels_.data() + y * kPixW;
        for (int x = 0; x < kPixW; ++x) {
            const uint32_t v = direct ? src[x]
                                      : SDL_MapRGB(s->format, (src[x] >> 16) & 0xFF,
                                                   (src[x] >> 8) & 0xFF, src[x] & 0xFF);
            // Each source line is widened once and then copied to as many surface lines as the
            // scale, so pixels stay square.
            for (int k = 0; k < scale; ++k) line[x * scale + k] = v;
        }
        for (int k = 0; k < scale; ++k) {
            const int dy = dest_.y + y * scale + k;
            if (dy < 0 || dy >= s->h) continue;
            auto* row = static_cast<uint8_t*>(s->pixels) + dy * s->pitch;
            // Clips when the surface is narrower than the picture. At scale 1 and a width of kPixW
            // - 20, dest_.x is -10, so 10 pixels are skipped and kPixW - 20 are copied.
            const int dx0 = std::max(0, dest_.x), skip = dx0 - dest_.x;
            const int n = std::min(kPixW * scale - skip, s->w - dx0);
            if (n <= 0) continue;
            if (s->format->BytesPerPixel == 4) {
                std::memcpy(row + dx0 * 4, line.data() + skip, static_cast<size_t>(n) * 4);
            } else {
                for (int i = 0; i < n; ++i)
                    std::memcpy(row + (dx0 + i) * s->format->BytesPerPixel, &line[skip + i],
                                s->format->BytesPerPixel);
            }
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (whole) {
        SDL_UpdateWindowSurface(window_);
    } else if (yTo > yFrom) {
        SDL_Rect r{dest_.x, dest_.y + yFrom * scale, kPixW * scale, (yTo - yFrom) * scale};
        SDL_UpdateWindowSurfaceRects(window_, &r, 1);
    }
    ++frames_;
}

// Places outside the picture, such as the black borders, give the nearest edge cell, so row and
// col are always valid. At scale 2 with dest_.x at 40, an x of 40 + 2 * kCellW falls in column 1.
void WindowDisplay::pointerCell(int x, int y, int& row, int& col) const {
    const int scale = std::max(1, dest_.w / kPixW);
    const int px = (x - dest_.x) / scale, py = (y - dest_.y) / scale;
    col = std::clamp(px < 0 ? 0 : px / kCellW, 0, kCols - 1);
    row = std::clamp(py < 0 ? 0 : py / kCellH, 0, kRows - 1);
}

void WindowDisplay::mouseEvent(int x, int y, bool leftPress, int wheel) {
    if (!setup_.mouse) return;
    int row = 0, col = 0;
    pointerCell(x, y, row, col);
    // Moves inside one cell tell the program nothing new.
    if (!leftPress && wheel == 0 && row == lastRow_ && col == lastCol_ && buttons_ == lastButtons_)
        return;
    InputEvent ev;
    ev.type = InputEvent::Type::Mouse;
    ev.row = row;
    ev.col = col;
    ev.buttons = buttons_;
    ev.leftPress = leftPress;
    ev.wheel = wheel;
    queue_.push_back(ev);
    lastRow_ = row;
    lastCol_ = col;
    lastButtons_ = buttons_;
}

void WindowDisplay::translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: {
            InputEvent ev;
            ev.type = InputEvent::Type::Close;
            queue_.push_back(ev);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED) {
                // The pixel buffer is still current, so it is copied again without rasterising.
                // This also recomputes dest_, which keeps the mouse mapping right after a resize.
                show(0, -1, true);
            }
            break;
        case SDL_KEYDOWN: {
            const KeyPress k = translateKey(e.key.keysym.sym, e.key.keysym.mod);
            // Any key that translateKey() recognises has its text dropped, even one whose code is
            // 0 and queues nothing. Each new key press sets the flag afresh, so a key that
            // produces no text can't swallow a later one's.
            swallowText_ = k.kind != KeyPress::Kind::None;
            if (k.kind == KeyPress::Kind::FullScreen) {
                // Holding the key down must not flip the window back and forth.
                if (e.key.repeat) break;
                const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
                SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                show(0, -1, true);
            } else if (k.kind == KeyPress::Kind::Code && k.code != 0) {
                InputEvent ev;
                ev.type = InputEvent::Type::Key;
                ev.key = k.code;
                queue_.push_back(ev);
            }
            break;
        }
        case SDL_TEXTINPUT:
            // The text of a key already taken as a code (Alt+letter) is not typed.
            if (swallowText_) {
                swallowText_ = false;
                break;
            }
            for (const InputEvent& ev : translateText(e.text.text)) queue_.push_back(ev);
            break;
        case SDL_MOUSEMOTION:
            mouseEvent(e.motion.x, e.motion.y, false);
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            // One event a notch, as the terminal reports them; up is -1.
            const int notches =
                e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            // Three notches up queue three events, each with wheel -1. mouseEvent() lets them
            // through although the pointer hasn't moved.
            for (int i = 0; i < std::abs(notches); ++i)
                mouseEvent(x, y, false, notches > 0 ? -1 : 1);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            static constexpr int kBit[] = {0, 1, 4, 2};  // SDL: 1 left, 2 middle, 3 right
            // Extra side buttons are ignored, which also keeps the index inside kBit.
            if (e.button.button < 1 || e.button.button > 3) break;
            const int bit = kBit[e.button.button];
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Buttons add up as bits: left and right held give 3, and releasing left leaves 2.
            buttons_ = down ? (buttons_ | bit) : (buttons_ & ~bit);
            mouseEvent(e.button.x, e.button.y, down && bit == 1);
            break;
        }
        default:
            break;
    }
}

// Returns true with one event, or false once the timeout has passed; a negative timeout waits
// without end. Queued events are handed out before the clock is looked at, so input already there
// wins over an expired deadline.
bool WindowDisplay::waitEvent(InputEvent& ev, double timeoutSecs) {
    const double deadline = timeoutSecs < 0 ? INFINITY : monotonic() + timeoutSecs;
    // Makes sure SDL is asked at least once before giving up: a timeout of 0 still does one wait
    // of 0 ms, and an event found there is returned on the next pass.
    bool waited = false;
    for (;;) {
        SDL_Event e;
        while (queue_.empty() && SDL_PollEvent(&e)) translate(e);
        if (!queue_.empty()) {
            ev = queue_.front();
            queue_.pop_front();
            return true;
        }
        const double now = monotonic();
        if (haveFrame_ && blinkPhaseAt(now) != drawnPhase_) redraw(false);
        if (waited && now >= deadline) return false;
        bool text = false, cursor = false;
        if (haveFrame_) Rasterizer::blinks(frame_, text, cursor);
        // Sleeps until whichever comes first: the deadline, the next blink change or the speaker's
        // next need. With nothing blinking or sounding and no timeout, it can be infinite.
        double wake = std::min(deadline - now, nextBlinkChange(now, text, cursor));
        if (speaker_) wake = std::min(wake, speaker_->settle(now));
        // Rounded up, so 12.3 ms becomes 13; rounding down would wake too early and then spin on
        // waits of 0 ms. SDL_WaitEvent() is used for -1, which stands for no limit.
        const int ms = std::isinf(wake) ? -1
                       : wake <= 0      ? 0
                                        : static_cast<int>(std::ceil(wake * 1000));
        waited = true;
        // An event may queue nothing, such as a mouse move inside one cell, so the loop goes round
        // again rather than returning.
        if (ms < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, ms)) translate(e);
    }
}

}  // namespace

WindowSetup WindowSetup::fromEnvironment() {
    WindowSetup s;
    if (const char* m = std::getenv("DORVAN_MOUSE")) s.mouse = std::string(m) != "0";
    if (const char* c = std::getenv("DORVAN_CONTRAST")) s.contrast = std::string(c) == "1";
    return s;
}

// Gives 0 for a display of any other kind, so callers needn't know which back end they hold.
uint64_t windowFramesShown(const Display& d) {
    const auto* w = dynamic_cast<const WindowDisplay*>(&d);
    return w ? w->framesShown() : 0;
}

std::unique_ptr<Display> makeWindowDisplay(const WindowSetup& setup, std::string& error) {
    auto d = std::make_unique<WindowDisplay>(setup);
    // On failure the half-opened display is destroyed here, and its destructor releases the window
    // and SDL video; error already holds the reason.
    if (!d->open(error)) return nullptr;
    return d;
}

}  // namespace dorvan
