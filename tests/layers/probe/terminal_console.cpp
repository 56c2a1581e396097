// Wrong way: a display back end including the console above it.
#include "runtime/display/terminal.hpp"  // its own layer: found

// A layer above: not on this layer's include path.
#include "runtime/console/console.hpp"
