#pragma once
// The command line: the DOS switch of the usage screen, beside Linux-style
// long options. New long options are one more row of optionList()
// (shell/option_list.cpp) and, when they ask for something other than the
// full-screen program, one more Request.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorvan {

enum class Request { Run, Usage, Help, Version, Topic, Search, Titles, Lsp, Error };

// --color: the topic's colour runs on standard output.
enum class ColorWhen { Auto, Always, Never };

struct CommandLine {
    Request request = Request::Run;
    std::optional<std::string> cSwitch;  // the first word that is no option
    bool window = false;                 // --ventana
    bool contrast = false;               // --contraste
    std::string value;                   // NOMBRE of --tema, TEXTO of --buscar
    std::optional<std::string> table;    // --tabla
    ColorWhen color = ColorWhen::Auto;   // --color
    std::string error;                   // the one line for Request::Error
};

struct LongOption {
    std::string_view name;     // without the leading "--"
    std::string_view argName;  // empty for an option without a value
    std::string_view help;     // for --help, UTF-8; "\n" continues the line
};
// The options of optionList(), for the parser.
const std::vector<LongOption>& longOptions();

CommandLine parseCommandLine(const std::vector<std::string>& args);

// The usage screen's lines, UTF-8, as the screen shows them from row 1.
const std::vector<std::string>& usageLines();
// --help: the usage lines, the Linux options and the settings, UTF-8.
std::string helpText();
std::string versionText();

}  // namespace dorvan
