#!/usr/bin/env bash
# Drives the button bar demo in a detached 80 x 25 tmux pane.
# Usage: run.sh CHECK PATH/TO/e2e_bar_demo
set -u
check=$1
bin=$(readlink -f "$2")
work=$(mktemp -d)
sock="dorvan-e2e-controls-$check-$$"
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL [$check]: $*"
    echo "--- pane:"
    tmux -L "$sock" capture-pane -p 2>/dev/null
    exit 1
}
pane() { tmux -L "$sock" capture-pane -p "$@"; }
flag() { tmux -L "$sock" display-message -p "#{$1}"; }
wait_text() {
    for _ in $(seq 100); do
        pane | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "timed out waiting for '$1'"
}
wait_result() {
    for _ in $(seq 100); do
        [ -s "$work/result" ] && return 0
        sleep 0.1
    done
    fail "no result"
}
# A left press and release in SGR form at a screen cell (0-based row, col).
click() {
    local r=$(($1 + 1)) c=$(($2 + 1))
    tmux -L "$sock" send-keys -l $'\e'"[<0;$c;${r}M"
    sleep 0.05
    tmux -L "$sock" send-keys -l $'\e'"[<0;$c;${r}m"
}

tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -c "$work" \
    "export LC_ALL=C.UTF-8; '$bin' '$work/result'; sleep 120" || fail "tmux did not start"
tmux -L "$sock" set-option -g status off >/dev/null
wait_text "Primero"
[ "$(flag mouse_any_flag)" = 1 ] || fail "mouse reporting is off"

case $check in
click_report)
    # The second extra column right of " Dos " (columns 30-34) still hits it.
    click 10 36
    wait_result
    [ "$(cat "$work/result")" = 2 ] || fail "result $(cat "$work/result"), wanted 2"
    ;;
click_outside)
    # A click beside every button changes nothing; Esc then leaves.
    click 10 40
    click 11 31
    sleep 0.3
    [ -s "$work/result" ] && fail "a click outside ended the bar"
    pane | grep -qF "Primero" || fail "focus moved"
    tmux -L "$sock" send-keys Escape
    wait_result
    [ "$(cat "$work/result")" = 0 ] || fail "result $(cat "$work/result"), wanted 0"
    ;;
keys)
    tmux -L "$sock" send-keys Right
    wait_text "Segundo"
    tmux -L "$sock" send-keys Right Right Enter
    wait_result
    [ "$(cat "$work/result")" = 1 ] || fail "result $(cat "$work/result"), wanted 1"
    ;;
esac
pane | grep -qF "RESULT" || fail "no result line on the terminal"
[ "$(flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
echo "ok [$check]"
