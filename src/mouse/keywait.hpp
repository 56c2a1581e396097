#pragma once
// The program's wait for a key or a left click.
#include <optional>

#include "runtime/console/console.hpp"

namespace dorvan {

// Returns the key code, or 0 for a left click or the end of nSecs (NIL or
// 0: no limit). bIdle runs while nothing has come.
int MSKEYWAIT(std::optional<double> nSecs = std::nullopt, const Block& bIdle = {});

}  // namespace dorvan
