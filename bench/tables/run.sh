#!/usr/bin/env bash
# Table layer benchmarks beside their baselines (grep -c over the memo file,
# python3-dbf's pack), at 1,000, 10,000 and 100,000 records.
# Columns: what, records, seconds, peak resident KB.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/bench/tables/bench_tables"
[ -x "$bin" ] || bin=$(find "$build" -name bench_tables -type f -perm -u+x | head -n 1)
work=$(mktemp -d "${TMPDIR:-/tmp}/dorvan-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
py=/usr/bin/python3

grep_time() {  # seconds and peak KB of grep -c over a file
  local out
  out=$( { /usr/bin/time -f '%e %M' grep -c AGUJA "$1" >/dev/null; } 2>&1 | tail -n 1)
  echo "$out"
}

for n in ${SIZES:-1000 10000 100000}; do
  "$bin" gen-help "$work" "$n" 4000
  cat "$work/HELP.DBT" >/dev/null  # same warm cache for both
  "$bin" titles "$work"
  "$bin" search "$work"
  "$bin" scan "$work"
  read -r gs gkb < <(grep_time "$work/HELP.DBT")
  # grep's own clock is coarse: time it by the wall clock too.
  t0=$(date +%s.%N); grep -c AGUJA "$work/HELP.DBT" >/dev/null || true; t1=$(date +%s.%N)
  echo "grep-c $n $(echo "$t1 - $t0" | bc -l | sed 's/^\./0./') $gkb"
  rm -f "$work"/HELP.*

  "$bin" gen-keys "$work" "$n"
  cp "$work/KEYS.DBF" "$work/KEYS.ORIG"
  "$bin" pack "$work"
  cp "$work/KEYS.ORIG" "$work/KEYS.DBF"
  # python3-dbf's pack grows with the square of the records (100,000 take
  # about 5 minutes): larger sizes only when asked with PY_PACK_MAX.
  if [ "$n" -le "${PY_PACK_MAX:-10000}" ]; then
    "$py" "$here/pack_baseline.py" "$work"
  fi
  rm -f "$work"/KEYS.*
done

# The search from the command line beside grep, in a run of its own.
bash "$here/search.sh" "$build" ${SIZES:-1000 10000 100000}
