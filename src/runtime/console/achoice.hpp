#pragma once
// The list chooser: a column of items in a screen rectangle, one highlighted.
#include <functional>
#include <string>
#include <vector>

namespace dorvan {

// Modes passed to the user function, and its answers.
enum : int { AC_IDLE = 0, AC_HITTOP = 1, AC_HITBOTTOM = 2, AC_EXCEPT = 3, AC_NOITEM = 4 };
enum : int { AC_ABORT = 0, AC_SELECT = 1, AC_CONT = 2, AC_GOTO = 3 };

// The user function gets the mode, the highlighted item (from 1) and its row
// in the list (from 0).
using AchoiceUdf = std::function<int(int nMode, int nElement, int nRowPos)>;

// Lets a user function move the highlight: an item (from 1) it puts in
// nGoto is highlighted when it returns.
struct AchoiceCursor {
    int nGoto = 0;
};

// Returns the chosen item (from 1), or 0 when the list was left. Items are
// drawn in the standard colour, the highlighted one in the enhanced colour.
int ACHOICE(int nTop, int nLeft, int nBottom, int nRight, const std::vector<std::string>& acItems,
            const AchoiceUdf& udf = {}, int nInitial = 1, AchoiceCursor* pCursor = nullptr);

}  // namespace dorvan
