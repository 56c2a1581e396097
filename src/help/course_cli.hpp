#pragma once
// The course from the command line, without a screen: one topic, the lines
// that hold a text, or the titles, written to standard output.
namespace dorvan {

// True when the word is one of the options that courseCommandLine serves.
bool isCourseOption(const char* cArg);
// Runs "--tema NOMBRE", "--buscar TEXTO" or "--temas", each with an
// optional "--tabla TABLA", on the tables of the current directory;
// returns the exit code (0 done, 1 nothing found or a table failed, 2 a
// command line it cannot read).
int courseCommandLine(int argc, char** argv);

}  // namespace dorvan
