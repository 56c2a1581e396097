// The window display's entry when it is loaded as a module: the program
// links no SDL, so a terminal start does not pay for loading it.
#include <string>

#include "runtime/display/window.hpp"

extern "C" __attribute__((visibility("default"))) dorvan::Display* dorvan_open_window(
    std::string* error) {
    return dorvan::makeWindowDisplay(dorvan::WindowSetup::fromEnvironment(), *error).release();
}
