#!/usr/bin/env bash
# Terminal figures: bytes per frame, the lone Esc wait, start to first frame, idle CPU.
# Usage: run.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
"$build/bench_terminal" "$build/dorvan"
