#pragma once
// An in-memory display for tests: input comes from a script of timed
// events, time is a virtual clock that moves only when the program waits.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/display.hpp"

namespace dorvan {

// Thrown when the program waits for input and the script has nothing left.
struct ScriptEnd : std::runtime_error {
    ScriptEnd() : std::runtime_error("headless script ended") {}
};

class HeadlessDisplay : public Display {
public:
    struct Options {
        bool vga = true;
        bool mouse = true;
        WallTime start{2026, 12, 22, 10, 0, 0};
        double gap = 0.5;  // default virtual seconds between script items
    };
    HeadlessDisplay();
    explicit HeadlessDisplay(Options o);

    // --- the script: each item happens gap seconds after the previous one,
    // unless after() / at() say otherwise.
    HeadlessDisplay& key(int nKey);
    HeadlessDisplay& keys(std::initializer_list<int> codes);
    HeadlessDisplay& text(std::string_view cp850Bytes);  // one key per byte
    HeadlessDisplay& move(int row, int col);
    HeadlessDisplay& press(int row, int col,
                           int button = 1);  // button bits: 1 left, 2 right, 4 middle
    HeadlessDisplay& release(int row, int col);
    HeadlessDisplay& click(int row, int col);             // left press and release
    HeadlessDisplay& close();                             // the user closes the window
    HeadlessDisplay& wheel(int row, int col, int notch);  // one notch: -1 up, 1 down
    // Runs fn with the last presented frame when the program next waits.
    HeadlessDisplay& check(std::function<void(const Frame&)> fn);
    HeadlessDisplay& after(double seconds);  // next item this much later than the previous
    HeadlessDisplay& idle(double seconds);   // an empty stretch of time
    HeadlessDisplay& gap(double seconds);    // changes the default spacing

    // --- inspection
    const Screen& shown() const { return frameScreen_; }
    const Frame& lastFrame() const { return frame_; }
    int presents() const { return presents_; }
    const std::vector<std::pair<double, double>>& tones() const { return tones_; }
    double now() const { return now_; }
    bool scriptDone() const { return next_ >= items_.size(); }
    // Checks of the script that have not run (the program never waited there).
    int checksLeft() const;
    void setVGA(bool v) { opt_.vga = v; }
    void setMouse(bool m) { opt_.mouse = m; }
    void setTime(WallTime t);  // the wall clock now reads t

    // --- Display
    void present(const Frame& frame) override;
    bool waitEvent(InputEvent& ev, double timeoutSecs) override;
    double nextSecond() override;
    bool isVGA() const override { return opt_.vga; }
    bool hasMouse() const override { return opt_.mouse; }
    void tone(double hz, double seconds) override { tones_.push_back({hz, seconds}); }
    bool setClipboard(const std::string& utf8) override {
        clipboard_ = utf8;
        return true;
    }
    const std::string& clipboard() const { return clipboard_; }
    double monotonic() override { return now_; }
    WallTime wallNow() override;

private:
    struct Item {
        double at = 0;
        bool isCheck = false;
        InputEvent ev;
        std::function<void(const Frame&)> fn;
    };
    HeadlessDisplay& add(Item it);
    Options opt_;
    std::vector<Item> items_;
    size_t next_ = 0;
    double scriptTime_ = 0;
    double pendingAfter_ = -1;
    double now_ = 0;
    double idleAfterEnd_ = 0;
    long long wallBase_ = 0;  // seconds, as if UTC, of the wall clock at now_ = 0
    double wallFrac_ = 0;
    int buttons_ = 0;
    Frame frame_;
    Screen frameScreen_;
    GlyphSet frameGlyphs_;
    int presents_ = 0;
    std::vector<std::pair<double, double>> tones_;
    std::string clipboard_;
};

}  // namespace dorvan
