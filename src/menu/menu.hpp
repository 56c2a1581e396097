#pragma once
// The menu bar and its pull-down menus.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/console/console.hpp"

namespace dorvan {

// One item of a bar or a pull-down. A bar item's action returns -1 or -2 to
// have the bar open its left or right neighbour; anything else is ignored.
struct MenuItem {
    int row = 0;
    int col = 0;
    std::string label;
    std::optional<std::string> message;
    std::function<int()> action;
};

int MNUMAIN(const std::vector<MenuItem>& aBar, std::optional<Palette> aColors = std::nullopt,
            const Block& bIdle = {});
int MNUPOPUP(const std::vector<MenuItem>& aItems, std::optional<Palette> aColors = std::nullopt,
             const Block& bIdle = {});
void MNUDISPLAY(const std::vector<MenuItem>& aItems, std::optional<Palette> aColors = std::nullopt);
void MNUBAR(int nRow, int nCol, const std::string& cLabel,
            std::optional<Palette> aColors = std::nullopt);
void MNUPUSH(int nRow, int nCol, const std::string& cLabel,
             std::optional<Palette> aColors = std::nullopt);

}  // namespace dorvan
