#!/usr/bin/env bash
# Drives the button bar demo in a detached 80 x 25 tmux pane.
# Usage: run.sh CHECK PATH/TO/e2e_bar_demo
set -u
check=$1
bin=$(readlink -f "$2")
work=$(mktemp -d)
sock="dorvan-e2e-controls-$check-$$"
cleanup() {
    tmx kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../support/e2e.sh"

new_pane "$work" "export LC_ALL=C.UTF-8; '$bin' '$work/result'"
wait_text "Primero"
[ "$(flag mouse_any_flag)" = 1 ] || fail "mouse reporting is off"

case $check in
click_report)
    # The second extra column right of " Dos " (columns 30-34) still hits it.
    click 10 36
    wait_file "$work/result"
    [ "$(cat "$work/result")" = 2 ] || fail "result $(cat "$work/result"), wanted 2"
    ;;
click_outside)
    # A click beside every button changes nothing; Esc then leaves.
    click 10 40
    click 11 31
    # Left from the first button wraps to the third: the clicks were read
    # and left the bar and its focus alone.
    tmx send-keys Left
    wait_text "Tercero"
    [ -s "$work/result" ] && fail "a click outside ended the bar"
    tmx send-keys Escape
    wait_file "$work/result"
    [ "$(cat "$work/result")" = 0 ] || fail "result $(cat "$work/result"), wanted 0"
    ;;
keys)
    tmx send-keys Right
    wait_text "Segundo"
    tmx send-keys Right Right Enter
    wait_file "$work/result"
    [ "$(cat "$work/result")" = 1 ] || fail "result $(cat "$work/result"), wanted 1"
    ;;
esac
pane | grep -qF "RESULT" || fail "no result line on the terminal"
[ "$(flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
echo "ok [$check]"
