#!/usr/bin/env bash
# One PgDn in the browse of an indexed key table at 100 and 100,000 records
# stored shuffled and in key order, side by side in one run (the tables take
# turns; each PgDn on a table opened afresh, processor caches swept first):
# median time of one PgDn
# (µs), bytes of records read, and bytes the process read by its system
# calls (/proc/self/io rchar), per PgDn; for shuffled tables also the median
# of the PgDn's record reads replayed on their own. REPEATS (default 300)
# PgDns each.
set -euo pipefail
build=$(cd "$1" && pwd)
bin="$build/bench/browse/bench_browse"
[ -x "$bin" ] || bin=$(find "$build" -name bench_browse -type f -perm -u+x | head -n 1)
work=$(mktemp -d "${TMPDIR:-/tmp}/dorvan-bench-browse-XXXXXX")
trap 'rm -rf "$work"' EXIT
"$bin" "$work" "${REPEATS:-300}" ${SIZES:-100 100000}
