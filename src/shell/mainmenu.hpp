#pragma once
// The main menu: the bar and its six pull-downs.
#include <memory>
#include <vector>

#include "menu/menu.hpp"

namespace dorvan {

struct MainMenu {
    std::vector<MenuItem> bar;
    // Shared so the bar's actions can hold them for the whole run.
    std::vector<std::shared_ptr<std::vector<MenuItem>>> pulldowns;
};

MainMenu buildMainMenu();
void runMainMenu(const MainMenu& menu, const Palette& aColors, const Block& bIdle);

}  // namespace dorvan
