#pragma once
// What the command line asks of parts that live outside the shell: the
// course served on standard output without a screen. Each returns the
// process's exit code.
#include <memory>
#include <optional>
#include <string>

#include "runtime/display/display.hpp"

namespace dorvan {

// --tema NOMBRE [--tabla TABLA]; lColours as --color decided
int courseTopic(const std::string& cName, const std::optional<std::string>& cTable, bool lColours);
// --buscar TEXTO [--tabla TABLA]
int courseSearch(const std::string& cText, const std::optional<std::string>& cTable);
// --temas [--tabla TABLA]
int courseTitles(const std::optional<std::string>& cTable);

}  // namespace dorvan
