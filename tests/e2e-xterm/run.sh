#!/usr/bin/env bash
# The program in a stock xterm (default resources, TERM=xterm) on a virtual
# X server. Reads the colours of the viewer's text, the menu bar and a button
# back from screenshots, opens " Lecciones " with Alt+L through the X
# keyboard, and checks that the palette and the Meta mode are the xterm's
# own again after the end.
# Usage: run.sh PATH/TO/dorvan PATH/TO/data
set -u
bin=$(readlink -f "$1")
data=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
xvfb_pid=""
xterm_pid=""
cleanup() {
    [ -n "$xterm_pid" ] && kill "$xterm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
check=xterm
fail_log="$work/last"
wait_tries=150
. "$here/../support/e2e.sh"
[ -d "$data" ] || fail "no built tables in '$data'"

# A display of our own: the server picks a free number and tells it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -1 "$work/display")"

cat >"$work/inside.sh" <<INSIDE
echo "\$WINDOWID" > "$work/window.tmp" && mv "$work/window.tmp" "$work/window"
python3 "$here/query.py" > "$work/before"
cd "$data" && "$bin"
echo \$? > "$work/rc"
python3 "$here/query.py" > "$work/after.tmp" && mv "$work/after.tmp" "$work/after"
sleep 120
INSIDE
# Nothing of the caller's terminal settings reaches the program.
env -u COLORTERM -u DORVAN_COLORS -u DORVAN_PALETTE -u DORVAN_ESCDELAY -u DORVAN_MOUSE \
    -u SSH_CONNECTION -u TERM LC_ALL=C.UTF-8 \
    xterm -geometry 80x25+0+0 -e bash "$work/inside.sh" 2>"$work/xterm.log" &
xterm_pid=$!

shot() { xwd -silent -id "$win" >"$work/shot.xwd" 2>/dev/null; }
# Waits (up to 15 s) until the cells show the colours asked.
wait_cells() {
    for _ in $(seq 75); do
        shot && python3 "$here/cells.py" "$work/shot.xwd" "$@" >"$work/last" && return 0
        sleep 0.2
    done
    fail "cells never showed $*"
}
key() {
    xdotool key "$1"
    sleep 0.3
}

wait_file "$work/window"
win=$(cat "$work/window")
wait_file "$work/before"
grep -q '^mode1036=' "$work/before" || fail "the xterm did not answer DECRQM: $(cat "$work/before")"
grep -q '^color7=' "$work/before" || fail "the xterm did not answer OSC 4: $(cat "$work/before")"

# Title screen: the title bar bright white on blue.
wait_cells 0,20=0000AA/FFFFFF 0,1=0000AA/-
# The keyboard follows the pointer (no window manager): put it on a cell
# no check reads; the program then draws its pointer there.
xdotool mousemove --window "$win" 20 300
sleep 0.3
# The bar at rest: labels bright white on grey, hot characters black.
wait_cells 1,13=AAAAAA/FFFFFF 1,30=AAAAAA/000000 1,31=AAAAAA/FFFFFF
key alt+l
# " Lecciones " highlighted, its pull-down open on its first item.
wait_cells 1,13=000000/FFFFFF 3,14=000000/FFFFFF 4,14=AAAAAA/FFFFFF 24,22=000000/FFFFFF
key Return
# The index of the first lesson: its heading, then the first topic.
wait_cells 5,7=AAAAAA/FFFFFF 1,31=AAAAAA/FFFFFF
key Return
sleep 0.5
# The viewer's text, a bar label and a viewer button in their VGA colours.
wait_cells --text 7 17 8 71
wait_cells 1,31=AAAAAA/FFFFFF 1,30=AAAAAA/000000 20,27=AAAAAA/FFFFFF 20,26=AAAAAA/000000 0,20=0000AA/FFFFFF
key Escape
key Escape
wait_file "$work/rc"
[ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
wait_file "$work/after"
for v in color3 color7 color12 color15 mode1036; do
    grep -q "^$v=" "$work/after" || fail "no $v after the end: $(cat "$work/after")"
done
cmp -s "$work/before" "$work/after" ||
    fail "the terminal differs after the end: $(diff "$work/before" "$work/after")"
grep -qx 'mode1036=2' "$work/after" || fail "Meta mode: $(grep mode1036 "$work/after")"
echo "ok [xterm: colours, Alt+L, palette and Meta mode back]"
