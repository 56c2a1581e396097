#!/usr/bin/env bash
# Runs every benchmark area's run.sh with the build folder as argument.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
cd "$(dirname "$0")"
for script in */run.sh; do
  [ -f "$script" ] || continue
  echo "== ${script%/run.sh}"
  bash "$script" "$build"
done
