// Wrong way: the table layer including a feature's header.
#include "runtime/tables/table.hpp"
#include "help/help.hpp"
