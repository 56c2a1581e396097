// Wrong way: a display back end including the console above it.
#include "runtime/display/terminal.hpp"
#include "runtime/console/console.hpp"
