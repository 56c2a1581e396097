#pragma once
// Letters of code page 850 compared without regard to case and accents.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dorvan {

// Each byte as its small letter without accent: "Á", "á", "à" and "A" all
// give "a". "ñ" and "Ñ" give "ñ", a letter of its own, never "n". Byte 141
// stays itself, since the texts use it for their soft line breaks.
const std::array<uint8_t, 256>& cp850FoldTable();
std::string cp850Fold(std::string_view cText);
// A capital letter, accented or not.
bool cp850IsUpper(uint8_t b);
// A letter of any kind, accented or not.
bool cp850IsLetter(uint8_t b);

}  // namespace dorvan
