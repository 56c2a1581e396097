#pragma once
// How failures show input events and keys: by name, not by number.
#include <ostream>
#include <string>
#include <vector>

#include "runtime/display/display.hpp"
#include "runtime/keys/key_names.hpp"

namespace dorvan {

inline std::ostream& operator<<(std::ostream& os, const InputEvent& ev) {
    switch (ev.type) {
        case InputEvent::Type::Key:
            return os << "key " << keyName(ev.key);
        case InputEvent::Type::Mouse:
            os << "mouse at " << ev.row << "," << ev.col << " buttons " << ev.buttons;
            if (ev.leftPress) os << " left press";
            if (ev.wheel) os << (ev.wheel < 0 ? " wheel up" : " wheel down");
            return os;
        case InputEvent::Type::Refused:
            return os << "refused character";
        case InputEvent::Type::Resize:
            return os << "resize";
        case InputEvent::Type::Close:
            return os << "window closed";
    }
    return os;
}
inline void PrintTo(const InputEvent& ev, std::ostream* os) {
    *os << ev;
}

// A row of key codes by name: "Alt+L, Up, 'x'".
inline std::string keyNames(const std::vector<int>& keys) {
    std::string out;
    for (size_t i = 0; i < keys.size(); ++i) out += (i ? ", " : "") + keyName(keys[i]);
    return out;
}

}  // namespace dorvan
