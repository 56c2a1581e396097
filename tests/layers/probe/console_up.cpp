// Wrong way: the console including a control's header.
#include "runtime/console/console.hpp"  // its own layer: found

// A layer above: not on this layer's include path.
#include "controls/button.hpp"
