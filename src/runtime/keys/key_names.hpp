#pragma once
// Readable names of INKEY codes, for messages about keys (test failures,
// traces): "Alt+L", "Ctrl+F5", "Home (Ctrl+A)", "'x'".
#include <string>

namespace dorvan {

std::string keyName(int nKey);

}  // namespace dorvan
