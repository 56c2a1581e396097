// Wrong way: the table layer including a feature's header.
#include "runtime/tables/table.hpp"  // its own layer: found

// A layer above: not on this layer's include path.
#include "help/help.hpp"
