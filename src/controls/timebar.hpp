#pragma once
// The progress bar of a long step-by-step job, in a window of its own.
#include <string>

#include "runtime/console/console.hpp"

namespace dorvan {

// One step, nCurrent from 1 to nTotal; step 1 opens the window (5 x 55 at
// nTop, nLeft), which the caller removes. At 100 % it pauses up to a second.
void TIMEBAR(int nTop, int nLeft, double nTotal, double nCurrent, const std::string& cTitle,
             const Block& bIdle = {});

}  // namespace dorvan
