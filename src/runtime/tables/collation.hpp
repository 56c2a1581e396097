#pragma once
// The Spanish collation of character keys, on code page 850 bytes: ñ right
// after n, accented vowels with their plain vowel, other bytes by value.
#include <cstdint>
#include <string>
#include <string_view>

namespace dorvan {

uint16_t collationWeight(uint8_t b);
// A string whose plain byte order is the collation order of key.
std::string collationSortKey(std::string_view key);
int compareCollated(std::string_view a, std::string_view b);
// The upper case of the Spanish nation: a-z, and ü é ä å ö ñ to their
// capitals, á í ó ú to plain A I O U; everything else unchanged.
std::string upperSpanish(std::string_view s);
uint8_t upperSpanishByte(uint8_t b);

}  // namespace dorvan
