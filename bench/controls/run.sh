#!/usr/bin/env bash
# Button bar: CPU while it waits with an idle block (on a display that
# sleeps in real time, and on a real terminal in tmux when there is one),
# and the median time from a key to the frame showing the moved focus.
set -euo pipefail
build=$(cd "$1" && pwd)
find_bin() {
    local b="$build/$1"
    [ -x "$b" ] || b=$(find "$build" -name "$(basename "$1")" -type f -perm -u+x | head -n 1)
    echo "$b"
}
bench=$(find_bin bench/controls/bench_controls)
secs=${IDLE_SECONDS:-10}

echo "-- key to frame, seven-button bar, headless"
"$bench" latency "${KEYS:-2000}"
echo "-- idle bar with clock, sleeping display, ${secs} s"
"$bench" idle "$secs"

demo=$(find_bin tests/e2e-controls/e2e_bar_demo)
if ! command -v tmux >/dev/null || [ ! -x "$demo" ]; then
    echo "-- terminal: skipped (no tmux or no e2e_bar_demo)"
    exit 0
fi
echo "-- idle bar with clock, terminal in tmux, ${secs} s"
work=$(mktemp -d)
sock="dorvan-bench-controls-$$"
trap 'tmux -S "$work/tmux-$sock" kill-server 2>/dev/null; rm -rf "$work"' EXIT
tmux -S "$work/tmux-$sock" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
    "export LC_ALL=C.UTF-8; sh -c 'echo \$\$ > pid; exec \"$demo\" result clock'; sleep 60"
for _ in $(seq 50); do [ -s "$work/pid" ] && break; sleep 0.1; done
pid=$(cat "$work/pid")
sleep 1  # past start-up
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks); s0=$(date +%s.%N)
sleep "$secs"
t1=$(ticks); s1=$(date +%s.%N)
hz=$(getconf CLK_TCK)
tmux -S "$work/tmux-$sock" send-keys Escape
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s0="$s0" -v s1="$s1" 'BEGIN {
    cpu = (b - a) / hz; wall = s1 - s0
    printf "terminal_cpu_seconds %.3f\nterminal_cpu_percent_of_one_core %.3f\n", cpu, 100 * cpu / wall
}'
