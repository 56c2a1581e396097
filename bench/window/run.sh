#!/usr/bin/env bash
# Window figures on a virtual X server: frames and CPU while idle, and the
# time from a key to changed pixels in the window.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
secs=${IDLE_SECONDS:-10}
if ! command -v xvfb-run >/dev/null || [ ! -x "$build/bench_window" ]; then
    echo "xvfb-run or bench_window missing: skipped"
    exit 0
fi
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 800x600x24" "$build/bench_window" idle "$secs"
xvfb-run -a -s "-screen 0 800x600x24" \
    "$build/bench_window" program "$build/dorvan" "$build/data" "$secs" "${KEYS:-200}"
# Start to first frame against xterm; the window bench's own sound setting
# is not wanted here.
env -u SDL_AUDIODRIVER xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/bench_window" first-frame "$build/dorvan" "$build/data" "${RUNS:-15}"
