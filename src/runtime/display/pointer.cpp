#include "runtime/display/pointer.hpp"

namespace dorvan {

uint8_t pointerAttr(uint8_t attr) {
    const int inverted = (attr & 0x77) ^ 0x77;
    const int fg = inverted & 0x0F, bg = (inverted >> 4) & 0x07;
    if (fg != bg) return static_cast<uint8_t>(inverted);
    return static_cast<uint8_t>((bg << 4) | (15 - bg));
}

}  // namespace dorvan
