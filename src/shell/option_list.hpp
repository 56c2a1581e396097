#pragma once
// Every way to tell the program something from outside: the DOS switches,
// the Linux options and the environment settings it reads. --help prints
// from this list, and a test checks that the manual page, the README and
// the program's own manual name each entry, so a new option or setting is
// one more row here (and a few words in those three places).
#include <string_view>
#include <vector>

namespace dorvan {

enum class EntryKind {
    Switch,   // the DOS word of the usage screen: "/3D"
    Option,   // a Linux option: "--tema"
    Setting,  // an environment variable: "DORVAN_DATA"
};

struct OptionEntry {
    EntryKind kind;
    std::string_view name;     // as typed: "/2DMONO", "--tabla", "TERM"
    std::string_view argName;  // an option's value ("NOMBRE"), empty when it takes none
    std::string_view help;     // Spanish, UTF-8; "\n" continues the line
};

// In the order --help shows them: switches, options, settings.
const std::vector<OptionEntry>& optionList();

}  // namespace dorvan
