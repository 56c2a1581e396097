// Wrong way: the console including a control's header.
#include "runtime/console/console.hpp"
#include "controls/button.hpp"
