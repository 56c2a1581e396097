#pragma once
// Code pages 437 (the VGA font the screen shows) and 850 (the stored texts).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorvan {

extern const std::array<char32_t, 256> kCp437;
extern const std::array<char32_t, 256> kCp850;

std::optional<uint8_t> unicodeToCp437(char32_t c);
std::optional<uint8_t> unicodeToCp850(char32_t c);
// Bytes whose character is the same in both code pages (all of 0-127 too).
bool isCommon850And437(uint8_t b);

void appendUtf8(std::string& out, char32_t c);
// Reads one UTF-8 character at s[i], advancing i; false on a malformed one.
bool decodeUtf8(std::string_view s, size_t& i, char32_t& out);
std::string cp437ToUtf8(std::string_view bytes);
std::string cp850ToUtf8(std::string_view bytes);
// Nullopt when a character has no byte in 850 or the UTF-8 is malformed.
std::optional<std::string> utf8ToCp850(std::string_view text, size_t* badOffset = nullptr);

}  // namespace dorvan

namespace dorvan {
// Program texts are written in UTF-8 in the sources; the screen and the
// tables hold code page 850 bytes. CP850("¿ Quiere ...") gives those bytes.
// Characters with no byte become "?".
std::string CP850(std::string_view utf8);
}  // namespace dorvan
