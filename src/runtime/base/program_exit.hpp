#pragma once
// The program's end.

namespace dorvan {

// Thrown to end the program; caught in main so the terminal is restored.
struct ProgramExit {
    int code = 0;
};

}  // namespace dorvan
