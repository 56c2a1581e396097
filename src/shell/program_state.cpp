#include "shell/program_state.hpp"

#include "controls/buttonbar.hpp"
#include "help/history.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/tables/tables.hpp"
#include "screen/look.hpp"
#include "shell/shell.hpp"
#include "utilities/calculator.hpp"

namespace dorvan {

void resetProgramState() {
    Console::get().reset();
    WorkArea::get().reset();
    resetLook();
    ButtonBarState::get().reset();
    HelpModule::get().reset();
    ShellState::get().reset();
    resetCalculator();
}

}  // namespace dorvan
