#include "controls/msgbox.hpp"
#include "runtime/codepage/codepage.hpp"
#include "screen/look.hpp"
#include "shell/shell.hpp"

namespace dorvan {

void TERMINAR(int nVideoMode) {
    CallFrame frame("TERMINAR");
    static const std::string question = CP850("¿ Quiere Salir del Programa ?");
    static const std::vector<std::string> buttons = {" ^No ", CP850(" ^Sí ")};
    if (MSGYESNO(question, buttons, ShellState::get().ACCOLOR) != 2) return;
    GFSETVIDEO(nVideoMode);
    SETCOLOR("W+/N");
    SCROLL();
    SETPOS(0, 0);
    QOUT("");
    throw ProgramExit{0};
}

}  // namespace dorvan
