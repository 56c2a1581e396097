#!/usr/bin/env bash
# The language server's answer times against `dorvan --tema` from a shell,
# and its memory with a workspace of 1,000 .prg files.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
exec python3 "$(dirname "$0")/lsp_bench.py" "$build/dorvan" "$build/data"
