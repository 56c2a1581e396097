#!/usr/bin/env bash
# Builds a table fuzz target with clang and libFuzzer, replays the kept
# inputs, then fuzzes the seed corpus for a bounded time.
# usage: fuzz/run.sh BUILDDIR [SECONDS] [read|write]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/.." && pwd)
out="$1/fuzz"
secs="${2:-30}"
kind="${3:-read}"
case $kind in
read) target=table_fuzz ;;
write) target=table_write_fuzz ;;
*) echo "unknown target $kind" >&2; exit 2 ;;
esac
mkdir -p "$out/corpus-$kind"
# One clang build for both targets: the first run to take the lock builds
# both, the other then finds them built.
(
  flock 9
  cmake -S "$src" -B "$out/cmake" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None \
    -DCMAKE_CXX_FLAGS="-O1 -g" -DDORVAN_FUZZ=ON -DDORVAN_TESTS=OFF -DDORVAN_BENCH=OFF >/dev/null
  cmake --build "$out/cmake" --target table_fuzz table_write_fuzz -j "${FUZZ_JOBS:-4}" >/dev/null
) 9>"$out/cmake.lock"
cp "$out/cmake/fuzz/$target" "$out/$target"
# Every kept input must run clean.
shopt -s nullglob
regressions=("$here"/regressions/*)
if [ ${#regressions[@]} -gt 0 ]; then
  "$out/$target" -runs=1 -timeout=10 -rss_limit_mb=1024 "${regressions[@]}"
fi
# New findings land in the build folder; copy them to fuzz/regressions/.
"$out/$target" -max_total_time="$secs" -timeout=5 -rss_limit_mb=1024 \
  -artifact_prefix="$out/$kind-" "$out/corpus-$kind" "$here/corpus" 2>&1 | tail -n 5
