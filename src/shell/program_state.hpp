#pragma once
// Every module's state back as it is when the program starts: the console
// (keeping its display), the work area, the look, the button bar's focus,
// the help course's history, the shell's palette and the calculator. The
// one reset tests and a second MAIN in the same process go through.
namespace dorvan {

void resetProgramState();

}  // namespace dorvan
