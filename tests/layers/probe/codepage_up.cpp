// Wrong way: the ground floor including the display interface.
#include "runtime/codepage/codepage.hpp"
#include "runtime/display/display.hpp"
