// Stand-ins until the course's command-line answers are built: each says
// plainly that this build lacks it.
#include "shell/cli_hooks.hpp"

#include <cstdio>

namespace dorvan {

namespace {

int notAvailable(const char* what) {
    std::fprintf(stderr, "dorvan: %s is not available in this build\n", what);
    return 1;
}

}  // namespace

int courseTopic(const std::string&, const std::optional<std::string>&) {
    return notAvailable("--tema");
}

int courseSearch(const std::string&, const std::optional<std::string>&) {
    return notAvailable("--buscar");
}

int courseTitles(const std::optional<std::string>&) {
    return notAvailable("--temas");
}

}  // namespace dorvan
