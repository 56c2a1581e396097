#pragma once
// How the mouse pointer's cell looks, the same in every back end.
#include <cstdint>

namespace dorvan {

// The DOS driver's default text pointer (screen mask 77FFh, cursor mask
// 7700h: intensity and blink cleared, both colours inverted), except that
// where that would give equal fore- and background the character is drawn
// bright on the inverted background, so it stays readable.
uint8_t pointerAttr(uint8_t attr);

}  // namespace dorvan
