#!/usr/bin/env bash
# Makes the README's pictures again (window and terminal, on a virtual X
# server) and copies them to docs/pictures/.
set -euo pipefail
cd "$(dirname "$0")/.."
make build >/dev/null
cmake --build build --target pictures >/dev/null
mkdir -p docs/pictures
cp build/pictures/*.png docs/pictures/
ls -l docs/pictures
