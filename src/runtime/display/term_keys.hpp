#pragma once
// Turns the bytes a terminal sends into input events: INKEY key codes,
// mouse reports and refused characters. Knows nothing of file descriptors:
// the terminal back end feeds it and tells it when the Esc delay ran out.
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/display/display.hpp"
#include "runtime/keys/keys.hpp"

namespace dorvan {

using KeySequences = std::vector<std::pair<std::string, int>>;
// The key sequences the terminfo entry names (through cap, which answers a
// capability name with its string or nullptr).
KeySequences terminfoKeys(const std::function<const char*(const char*)>& cap);

class KeyDecoder {
public:
    struct Options {
        bool utf8 = true;
        // Without UTF-8: the character of each byte in the terminal's code
        // set, 0 where the byte stands for none (then it is a meta key).
        std::array<char32_t, 256> singleByte{};
        KeySequences sequences;  // from terminfo, tried before the xterm forms
    };
    KeyDecoder();
    explicit KeyDecoder(Options o);

    void feed(std::string_view bytes);
    // Takes the next complete event; false when none is complete.
    bool next(InputEvent& ev);
    // Bytes are waiting that may still be the start of a sequence.
    bool pending() const { return pos_ < buf_.size(); }
    // Only a lone Esc is waiting.
    bool pendingLoneEsc() const { return buf_.size() - pos_ == 1 && buf_[pos_] == '\x1b'; }
    // The wait for the rest ran out: takes the waiting bytes as they stand.
    void flush();
    // Buttons down as the last mouse report left them.
    int mouseButtons() const { return buttons_; }

private:
    enum class Step { Done, Incomplete };
    void parse(bool force);
    Step decodeOne(std::string_view s, bool force, size_t& used);
    Step decodeEsc(std::string_view s, bool force, size_t& used);
    Step decodeCsi(std::string_view s, bool force, size_t& used);
    Step decodeSs3(std::string_view s, bool force, size_t& used);
    Step decodeText(std::string_view s, bool force, size_t& used);
    void csiKey(std::string_view params, char final);
    void mouseReport(int b, int x, int y, bool release);
    void key(int code);
    void refused();

    Options opt_;
    std::string buf_;
    size_t pos_ = 0;
    std::deque<InputEvent> out_;
    int buttons_ = 0;
};

}  // namespace dorvan
