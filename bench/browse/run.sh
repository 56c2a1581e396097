#!/usr/bin/env bash
# One PgDn in the browse at 100 and 100,000 records, side by side:
# median time of one PgDn (µs), bytes of records read, bytes the process
# read by its system calls (/proc/self/io rchar), per PgDn.
set -euo pipefail
build=$(cd "$1" && pwd)
bin="$build/bench/browse/bench_browse"
[ -x "$bin" ] || bin=$(find "$build" -name bench_browse -type f -perm -u+x | head -n 1)
work=$(mktemp -d "${TMPDIR:-/tmp}/dorvan-bench-browse-XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "what records median_us record_bytes rchar_bytes"
for n in ${SIZES:-100 100000}; do
  mkdir -p "$work/$n"
  "$bin" "$work/$n" "$n" "${REPEATS:-200}"
done
