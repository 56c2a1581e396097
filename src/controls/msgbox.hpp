#pragma once
// Modal message boxes, centred on the screen, ended by a row of buttons.
#include <optional>
#include <string>
#include <vector>

#include "runtime/console/console.hpp"

namespace dorvan {

// cText: lines separated by ";". aButtons: labels with hot-key markers.
// Each returns the button pressed (from 1), or 0 for Esc, and leaves the
// screen and the colour as it found them.
int MSGALERT(const std::string& cText,
             const std::optional<std::vector<std::string>>& aButtons = std::nullopt,
             const std::optional<Palette>& aColors = std::nullopt, const Block& bIdle = {});
int MSGINFO(const std::string& cText,
            const std::optional<std::vector<std::string>>& aButtons = std::nullopt,
            const std::optional<Palette>& aColors = std::nullopt, const Block& bIdle = {});
int MSGQUESTIO(const std::string& cText,
               const std::optional<std::vector<std::string>>& aButtons = std::nullopt,
               const std::optional<Palette>& aColors = std::nullopt, const Block& bIdle = {});
int MSGSTOP(const std::string& cText,
            const std::optional<std::vector<std::string>>& aButtons = std::nullopt,
            const std::optional<Palette>& aColors = std::nullopt, const Block& bIdle = {});
// Buttons " ^Sí " and " ^No " unless others are given.
int MSGYESNO(const std::string& cText,
             const std::optional<std::vector<std::string>>& aButtons = std::nullopt,
             const std::optional<Palette>& aColors = std::nullopt, const Block& bIdle = {});

// Columns of the buttons of a box at nLeft, nWidth wide; lPicture for the
// boxes with a picture at their left.
std::vector<int> msgButtonColumns(const std::vector<std::string>& aLabels, int nLeft, int nWidth,
                                  bool lPicture);

}  // namespace dorvan
