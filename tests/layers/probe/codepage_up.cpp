// Wrong way: the ground floor including the display interface.
#include "runtime/codepage/codepage.hpp"  // its own layer: found

// A layer above: not on this layer's include path.
#include "runtime/display/display.hpp"
