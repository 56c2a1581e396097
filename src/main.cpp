// The program's entry: reads the command line, answers what needs no
// screen, finds the tables, picks the display, runs MAIN, and always gives
// the terminal back before the process ends.
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "lsp/language_server.hpp"
#include "runtime/console/console_state.hpp"
#include "runtime/console/locale_text.hpp"
#include "runtime/display/window_open.hpp"
#include "runtime/tables/data_dir.hpp"
#include "shell/cli_hooks.hpp"
#include "shell/options.hpp"
#include "shell/shell.hpp"

namespace {

using namespace dorvan;

void printText(const std::string& utf8) {
    std::fputs(utf8ToLocale(utf8).c_str(), stdout);
    std::fflush(stdout);
}

// --color: auto gives the colours to a terminal only.
bool colours(ColorWhen when) {
    return when == ColorWhen::Always || (when == ColorWhen::Auto && ::isatty(STDOUT_FILENO) == 1);
}

// One line of the program's own on standard error, in the locale's characters.
void printError(const std::string& utf8) {
    std::fputs(utf8ToLocale("dorvan: " + utf8 + "\n").c_str(), stderr);
}

// Before the screen is touched, so a missing course leaves the terminal alone.
bool courseFound() {
    const DataPlaces places = DataPlaces::fromProcess();
    if (findDataDir(places)) return true;
    // The folders as the file system names them; the words in the locale's.
    std::string line = utf8ToLocale("dorvan: las tablas del curso (" + std::string(kCourseMarker) +
                                    ".DBF) no están en ninguna de estas carpetas: ");
    bool first = true;
    for (const std::string& p : searchedPlaces(places)) {
        line += (first ? "" : ", ") + p;
        first = false;
    }
    if (!places.envDir) line += utf8ToLocale(" (DORVAN_DATA no está puesta)");
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // A write past the file size limit (ulimit -f) then fails with EFBIG and
    // takes the path of any failed write: old file kept, failure told.
    std::signal(SIGXFSZ, SIG_IGN);
    std::setlocale(LC_CTYPE, "");
    const CommandLine cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // The display reads its palette from the setting the option stands for.
    if (cl.contrast) ::setenv("DORVAN_CONTRAST", "1", 1);
    const DisplayKind kind = chooseDisplay(DisplayEnv::fromProcess(cl.window));
    switch (cl.request) {
        case Request::Error:
            printError(cl.error);
            return 2;
        case Request::Help:
            printText(helpText());
            return 0;
        case Request::Version:
            printText(versionText());
            return 0;
        case Request::Topic:
            return courseFound() ? courseTopic(cl.value, cl.table, colours(cl.color)) : 1;
        case Request::Search:
            return courseFound() ? courseSearch(cl.value, cl.table) : 1;
        case Request::Titles:
            return courseFound() ? courseTitles(cl.table) : 1;
        case Request::Lsp:
            return lsp::runLanguageServer();
        case Request::Usage:
            // Only a terminal shows the screen and keeps it (a window closes
            // as the program ends); elsewhere its text is the answer.
            if (!::isatty(STDOUT_FILENO) || kind == DisplayKind::Window) {
                std::string text;
                for (const std::string& l : usageLines()) text += l + "\n";
                printText(text);
                return 0;
            }
            break;
        case Request::Run:
            if (!courseFound()) return 1;
            break;
    }

    std::string error;
    std::unique_ptr<Display> display = openDisplay(kind, error);
    if (!display) {
        printError(error);
        return 1;
    }
    Console& con = Console::get();
    con.attach(std::move(display));
    int code = 0;
    std::string failure;
    try {
        MAIN(cl.cSwitch);
        con.present();
    } catch (const ProgramExit& e) {
        code = e.code;
        con.present();
    } catch (const std::exception& e) {
        // Any other failure ends the program as the failure report does:
        // the terminal first, then the message where the user sees it.
        failure = e.what();
        code = 1;
    } catch (...) {
        failure = "fallo inesperado";
        code = 1;
    }
    con.display().shutdown();
    if (!con.exitReport.empty()) std::fputs(con.exitReport.c_str(), stderr);
    if (!failure.empty()) std::fprintf(stderr, "dorvan: %s\n", failure.c_str());
    return code;
}
