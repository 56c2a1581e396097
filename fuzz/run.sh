#!/usr/bin/env bash
# Builds the table readers' fuzz target with clang and libFuzzer, replays
# the kept crash inputs, then fuzzes the seed corpus for a bounded time.
# usage: fuzz/run.sh BUILDDIR [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/.." && pwd)
out="$1/fuzz"
secs="${2:-30}"
mkdir -p "$out/corpus"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I "$src/src" "$here/table_fuzz.cpp" "$src"/src/runtime/tables/{table,table_error,file_io,record_cache,dbf_header,memo_file,ntx_file,key_expr,collation}.cpp \
  -o "$out/table_fuzz"
# Every kept input must run clean.
shopt -s nullglob
regressions=("$here"/regressions/*)
if [ ${#regressions[@]} -gt 0 ]; then
  "$out/table_fuzz" -runs=1 "${regressions[@]}"
fi
# New findings land in the build folder; copy them to fuzz/regressions/.
cp -n "$here"/corpus/* "$out/corpus/" 2>/dev/null || true
"$out/table_fuzz" -max_total_time="$secs" -timeout=5 -rss_limit_mb=1024 \
  -artifact_prefix="$out/" "$out/corpus" "$here/corpus" 2>&1 | tail -n 5
