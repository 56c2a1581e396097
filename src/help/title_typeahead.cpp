#include "help/title_typeahead.hpp"

#include "runtime/codepage/fold.hpp"
#include "runtime/console/console.hpp"

namespace dorvan {

namespace {

constexpr int kMessageRow = 24;

bool typeAheadChar(int nKey) {
    if (nKey < 32 || nKey > 255) return false;
    auto b = static_cast<uint8_t>(nKey);
    return b == ' ' || (b >= '0' && b <= '9') || cp850IsLetter(b);
}

bool movementKey(int nKey) {
    switch (nKey) {
        case K_UP:
        case K_DOWN:
        case K_PGUP:
        case K_PGDN:
        case K_HOME:
        case K_END:
        case K_CTRL_PGUP:
        case K_CTRL_PGDN:
        case K_CTRL_HOME:
        case K_CTRL_END:
            return true;
        default:
            return false;
    }
}

}  // namespace

TitleTypeAhead::TitleTypeAhead(const std::vector<std::string>& aTitles) {
    folded_.reserve(aTitles.size());
    for (const auto& t : aTitles) folded_.push_back(cp850Fold(LTRIM(t)));
}

int TitleTypeAhead::firstMatch(const std::string& cPrefix) const {
    std::string want = cp850Fold(cPrefix);
    for (size_t i = 0; i < folded_.size(); ++i)
        if (folded_[i].compare(0, want.size(), want) == 0) return static_cast<int>(i) + 1;
    return 0;
}

bool TitleTypeAhead::key(int nKey, int nElement) {
    const bool typed = typeAheadChar(nKey);
    if (!typed && nKey != K_BS) return false;
    double now = SECONDSMONO();
    // Moved away, or paused: the prefix starts afresh.
    if (!prefix_.empty() && (nElement != at_ || now - last_ > kPause)) reset();
    last_ = now;
    if (nKey == K_BS) {
        if (prefix_.empty()) return true;
        prefix_.pop_back();
        if (prefix_.empty()) {
            reset();
            return true;
        }
        at_ = firstMatch(prefix_);
        cursor.nGoto = at_;
        show();
        return true;
    }
    std::string wanted = prefix_ + static_cast<char>(nKey);
    int hit = firstMatch(wanted);
    if (hit == 0) {
        ERRORTONE();
        return true;
    }
    prefix_ = wanted;
    at_ = hit;
    cursor.nGoto = hit;
    show();
    return true;
}

void TitleTypeAhead::idle() {
    if (prefix_.empty()) return;
    if (movementKey(LASTKEY())) {
        reset();
        return;
    }
    // Wait out the pause here, so that the message line comes back on time.
    while (NEXTKEY() == 0) {
        double left = last_ + kPause - SECONDSMONO();
        if (left <= 0) {
            reset();
            return;
        }
        WAITINPUT(left);
    }
}

void TitleTypeAhead::reset() {
    if (!savedLine_.empty()) RESTSCREEN(kMessageRow, 0, kMessageRow, MAXCOL, savedLine_);
    savedLine_.clear();
    prefix_.clear();
    at_ = 0;
}

void TitleTypeAhead::show() {
    if (savedLine_.empty()) savedLine_ = SAVESCREEN(kMessageRow, 0, kMessageRow, MAXCOL);
    // The message line's own colour, whatever the look.
    std::string text = PADC("Tema: " + prefix_, MAXCOL + 1);
    std::string image;
    image.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        image += text[i];
        image += savedLine_[1];
    }
    RESTSCREEN(kMessageRow, 0, kMessageRow, MAXCOL, image);
}

}  // namespace dorvan
