#!/usr/bin/env bash
# Wake-ups a second and CPU while the real program waits in each idle state
# (menu bar with its clock, a pull-down, the viewer, the calendar, the
# browse, the clock window), in an 80 x 25 tmux pane, beside `less` waiting
# on a file in the same kind of pane. Wake-ups are the process's context
# voluntary context switches (/proc/PID/status: each sleep that ends is
# one), CPU its user and system time (/proc/PID/stat).
# Usage: run.sh BUILD_DIR. IDLE_SECS (default 5; 30 for the README
# figures) is the time measured in each state; DORVAN_BIN another binary.
set -euo pipefail
build=$(cd "$1" && pwd)
bin=${DORVAN_BIN:-$build/dorvan}
data="$build/data"
secs=${IDLE_SECS:-5}
base="dorvan-bench-idle-$$"
n=0
sock="$base-0"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/dorvan-bench-idle-XXXXXX")
trap 'tmux -S "$tmp/tmux-$sock" kill-server 2>/dev/null || true; rm -rf "$tmp"' EXIT
command -v tmux >/dev/null || { echo "tmux missing: idle figures not measured"; exit 0; }
[ -d "$data" ] || { echo "no built tables in $data"; exit 0; }
hz=$(getconf CLK_TCK)

start() {  # command in a fresh tmux server; sets pid to the process named $2
    tmux -S "$tmp/tmux-$sock" kill-server 2>/dev/null || true
    n=$((n + 1))
    sock="$base-$n"
    pid=""
    tmux -S "$tmp/tmux-$sock" -f /dev/null new-session -d -x 80 -y 25 -c "$data" \
        "export LC_ALL=C.UTF-8; $1; sleep 600" || return 0
    tmux -S "$tmp/tmux-$sock" set-option -g status off >/dev/null
    local shell
    shell=$(tmux -S "$tmp/tmux-$sock" display-message -p '#{pane_pid}')
    [ -n "$shell" ] || return 0
    for _ in $(seq 50); do
        pid=$(pgrep -P "$shell" -x "$2" || true)
        [ -n "$pid" ] && break
        sleep 0.1
    done
}
wait_text() {  # up to 20 s: the machine may be busy
    for _ in $(seq 200); do
        tmux -S "$tmp/tmux-$sock" capture-pane -p | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "timed out waiting for '$1'" >&2
    return 1
}
switches() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
measure() {  # state pid
    sleep 1  # let the screen settle
    local s0 t0 s1 t1
    s0=$(switches "$2"); t0=$(ticks "$2")
    sleep "$secs"
    s1=$(switches "$2"); t1=$(ticks "$2")
    awk -v n="$1" -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v d="$secs" -v hz="$hz" \
        'BEGIN {printf "%-26s %8.2f %10.3f %9.2f\n", n, s / d, t / hz, 100 * t / hz / d}'
}
state() {  # name, keys..., text to wait for
    local name=$1 want=${!#}
    start "'$bin'" "$(basename "$bin")"
    [ -n "$pid" ] || { echo "$name: program did not start"; return; }
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    shift
    while [ $# -gt 1 ]; do
        tmux -S "$tmp/tmux-$sock" send-keys "$1"
        sleep 0.4
        shift
    done
    wait_text "$want" || return 0
    measure "$name" "$pid"
}

echo "idle state ($secs s)            wakeups/s    cpu_s   cpu_%"
state "menu bar (clock running)" "Lecciones"
state "pull-down" M-l "Programación OOPS"
state "viewer" M-l 1 Enter "Programar de forma estructurada"
state "calendar" M-u 2 "Calendario"
state "browse (key codes)" M-t 1 "Definici"
state "clock window" M-u 3 "RELOJ"
printf 'Texto de prueba\n%.0s' $(seq 200) > "$tmp/text"
start "less '$tmp/text'" less
sleep 0.5
[ -n "$pid" ] && measure "less (peer)" "$pid"
