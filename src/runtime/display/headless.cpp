#include "runtime/display/headless.hpp"

#include <algorithm>
#include <cmath>

namespace dorvan {

namespace {

long long daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    long long era = (y >= 0 ? y : y - 399) / 400;
    long long yoe = y - era * 400;
    long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    long long doe = z - era * 146097;
    long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

long long secondsOf(const WallTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

HeadlessDisplay::HeadlessDisplay() : HeadlessDisplay(Options{}) {}

HeadlessDisplay::HeadlessDisplay(Options o) : opt_(o) {
    wallBase_ = secondsOf(o.start);
    frame_.screen = &frameScreen_;
    frame_.glyphs = &frameGlyphs_;
}

void HeadlessDisplay::setTime(WallTime t) {
    // The wall clock reads t now; the fraction of the current second is kept
    // at zero so the next whole second comes one second later.
    wallBase_ = secondsOf(t) - static_cast<long long>(std::floor(now_));
    wallFrac_ = now_ - std::floor(now_);
}

double HeadlessDisplay::nextSecond() {
    return std::floor(now_ - wallFrac_ + 1e-9) + 1 + wallFrac_;
}

WallTime HeadlessDisplay::wallNow() {
    long long s = wallBase_ + static_cast<long long>(std::floor(now_ - wallFrac_ + 1e-9));
    long long days = s >= 0 ? s / 86400 : (s - 86399) / 86400;
    long long rem = s - days * 86400;
    WallTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem / 60 % 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

HeadlessDisplay& HeadlessDisplay::add(Item it) {
    double base = std::max(scriptTime_, now_);
    double delta = pendingAfter_ >= 0 ? pendingAfter_ : opt_.gap;
    pendingAfter_ = -1;
    it.at = base + delta;
    scriptTime_ = it.at;
    items_.push_back(std::move(it));
    return *this;
}

HeadlessDisplay& HeadlessDisplay::key(int nKey) {
    Item it;
    it.ev.type = InputEvent::Type::Key;
    it.ev.key = nKey;
    return add(std::move(it));
}

HeadlessDisplay& HeadlessDisplay::keys(std::initializer_list<int> codes) {
    for (int k : codes) key(k);
    return *this;
}

HeadlessDisplay& HeadlessDisplay::text(std::string_view bytes) {
    for (unsigned char ch : bytes) key(ch);
    return *this;
}

HeadlessDisplay& HeadlessDisplay::move(int row, int col) {
    Item it;
    it.ev.type = InputEvent::Type::Mouse;
    it.ev.row = row;
    it.ev.col = col;
    it.ev.buttons = buttons_;
    return add(std::move(it));
}

HeadlessDisplay& HeadlessDisplay::press(int row, int col, int button) {
    Item it;
    it.ev.type = InputEvent::Type::Mouse;
    it.ev.row = row;
    it.ev.col = col;
    buttons_ |= button;
    it.ev.buttons = buttons_;
    it.ev.leftPress = (button & 1) != 0;
    return add(std::move(it));
}

HeadlessDisplay& HeadlessDisplay::release(int row, int col) {
    Item it;
    it.ev.type = InputEvent::Type::Mouse;
    it.ev.row = row;
    it.ev.col = col;
    buttons_ = 0;
    it.ev.buttons = 0;
    return add(std::move(it));
}

HeadlessDisplay& HeadlessDisplay::wheel(int row, int col, int notch) {
    Item it;
    it.ev.type = InputEvent::Type::Mouse;
    it.ev.row = row;
    it.ev.col = col;
    it.ev.buttons = buttons_;
    it.ev.wheel = notch < 0 ? -1 : 1;
    return add(std::move(it));
}

HeadlessDisplay& HeadlessDisplay::click(int row, int col) {
    press(row, col, 1);
    pendingAfter_ = 0;
    return release(row, col);
}

HeadlessDisplay& HeadlessDisplay::close() {
    Item it;
    it.ev.type = InputEvent::Type::Close;
    return add(std::move(it));
}

HeadlessDisplay& HeadlessDisplay::check(std::function<void(const Frame&)> fn) {
    Item it;
    it.isCheck = true;
    it.fn = std::move(fn);
    return add(std::move(it));
}

int HeadlessDisplay::checksLeft() const {
    int n = 0;
    for (size_t i = next_; i < items_.size(); ++i) n += items_[i].isCheck ? 1 : 0;
    return n;
}

HeadlessDisplay& HeadlessDisplay::after(double seconds) {
    pendingAfter_ = seconds;
    return *this;
}

HeadlessDisplay& HeadlessDisplay::idle(double seconds) {
    scriptTime_ = std::max(scriptTime_, now_) + seconds;
    return *this;
}

HeadlessDisplay& HeadlessDisplay::gap(double seconds) {
    opt_.gap = seconds;
    return *this;
}

void HeadlessDisplay::present(const Frame& frame) {
    frameScreen_ = *frame.screen;
    frameGlyphs_ = *frame.glyphs;
    frame_ = frame;
    frame_.screen = &frameScreen_;
    frame_.glyphs = &frameGlyphs_;
    ++presents_;
}

bool HeadlessDisplay::waitEvent(InputEvent& ev, double timeoutSecs) {
    // A check that runs inside a wait does not lengthen it.
    const double deadline = timeoutSecs > 0 ? now_ + timeoutSecs : -1;
    while (true) {
        if (deadline >= 0) timeoutSecs = std::max(0.0, deadline - now_);
        if (deadline >= 0 && timeoutSecs <= 0) return false;
        if (next_ < items_.size()) {
            Item& it = items_[next_];
            if (it.at <= now_ + 1e-12) {
                if (it.isCheck) {
                    // Checks look at the screen while the program really waits.
                    if (timeoutSecs == 0) return false;
                    auto fn = std::move(it.fn);
                    ++next_;
                    fn(frame_);
                    continue;
                }
                ev = it.ev;
                ++next_;
                return true;
            }
            if (timeoutSecs == 0) return false;
            double target = timeoutSecs < 0 ? it.at : std::min(it.at, now_ + timeoutSecs);
            now_ = target;
            if (now_ + 1e-12 >= it.at) continue;
            return false;
        }
        if (timeoutSecs == 0) return false;
        // Nothing left to say: timed waits may still run out a while, so
        // pauses finish, but a program waiting for input ends the script.
        if (timeoutSecs < 0 || idleAfterEnd_ >= 60) throw ScriptEnd();
        now_ += timeoutSecs;
        idleAfterEnd_ += timeoutSecs;
        return false;
    }
}

}  // namespace dorvan
