#pragma once
// Framed windows with titles and, in the flat looks, shadows.
#include <optional>
#include <string>

#include "runtime/console/console.hpp"

namespace dorvan {

void WINDOW(double nTop, double nLeft, double nBottom, double nRight,
            std::optional<int> nStyle = std::nullopt,
            std::optional<std::string> cTitle = std::nullopt,
            std::optional<std::string> cTitleColor = std::nullopt,
            std::optional<int> nTitleAlign = std::nullopt,
            std::optional<Palette> aColors = std::nullopt);
void SCRSHADOW(double nTop, double nLeft, double nBottom, double nRight);

}  // namespace dorvan
