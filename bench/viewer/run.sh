#!/usr/bin/env bash
# Bytes sent for one Down and one PgDn in the topic viewer (the first topic
# of the structured programming course), beside `less` showing the same
# text in a pane of the same size (80 x 25), both in tmux with its own TERM
# (tmux-256color or screen), counted by tmux pipe-pane.
# Usage: run.sh BUILD_DIR; DORVAN_BIN another binary.
set -euo pipefail
build=$(cd "$1" && pwd)
bin=${DORVAN_BIN:-$build/dorvan}
data="$build/data"
base="dorvan-bench-viewer-$$"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/dorvan-bench-viewer-XXXXXX")
sock="$base-0"
trap 'tmux -S "$tmp/tmux-$sock" kill-server 2>/dev/null || true; rm -rf "$tmp"' EXIT
command -v tmux >/dev/null || { echo "tmux missing: viewer bytes not measured"; exit 0; }
command -v less >/dev/null || { echo "less missing: viewer bytes not measured"; exit 0; }
[ -d "$data" ] || { echo "no built tables in $data"; exit 0; }

start() {
    tmux -S "$tmp/tmux-$sock" kill-server 2>/dev/null || true
    sock="$base-$1"
    tmux -S "$tmp/tmux-$sock" -f /dev/null new-session -d -x 80 -y 25 -c "$data" \
        "export LC_ALL=C.UTF-8; $2; sleep 600"
    tmux -S "$tmp/tmux-$sock" set-option -g status off >/dev/null
}
wait_text() {
    for _ in $(seq 100); do
        tmux -S "$tmp/tmux-$sock" capture-pane -p | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    echo "timed out waiting for '$1'" >&2
    return 1
}
bytes() {  # key: the bytes the pane receives for it
    local f="$tmp/out.$RANDOM"
    tmux -S "$tmp/tmux-$sock" pipe-pane -o "cat > '$f'"
    sleep 0.3
    tmux -S "$tmp/tmux-$sock" send-keys "$1"
    sleep 0.7
    tmux -S "$tmp/tmux-$sock" pipe-pane
    sleep 0.1
    wc -c < "$f" | tr -d ' '
}

# The topic's text as the viewer shows it: colour marks (^ and a digit or
# Z) taken out.
"$build/dorvan-data" dump "$data/HELPCLIP.DBF" "$tmp/dump" >/dev/null
awk 'NR > 1 && /^@topic/ {n++} n == 1 && !/^@/ {print} n > 1 {exit}' "$tmp/dump" |
    sed 's/\^[0-9A-Z]//g' > "$tmp/topic.txt"

start 1 "'$bin'"
wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
tmux -S "$tmp/tmux-$sock" send-keys M-l 1
wait_text "Indice de Materias"
tmux -S "$tmp/tmux-$sock" send-keys Enter
wait_text "Programar de forma estructurada"
sleep 0.5
d_down=$(bytes Down)
d_pgdn=$(bytes PageDown)

start 2 "less '$tmp/topic.txt'"
wait_text "Programar de forma"
sleep 0.5
l_down=$(bytes Down)
l_pgdn=$(bytes PageDown)

echo "step         dorvan_bytes  less_bytes"
printf '%-12s %12s %11s\n' "Down" "$d_down" "$l_down" "PgDn" "$d_pgdn" "$l_pgdn"

# Thirty Downs and Ups on a long lesson page, bytes and CPU, beside less.
python3 "$(dirname "$0")/keys.py" "$build"
