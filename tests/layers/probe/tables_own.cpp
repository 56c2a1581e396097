// Allowed: the table layer includes its own headers, the base and (in its
// sources) the console it reports through. This probe must build.
#include "runtime/base/date.hpp"
#include "runtime/console/console.hpp"
#include "runtime/tables/table.hpp"

int dorvanProbeTablesOwn() {
    return dorvan::DOW(dorvan::DMYDATE(1, 1, 2000));
}
