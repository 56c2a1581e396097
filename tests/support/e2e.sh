# Helpers the end-to-end checks source: a detached tmux pane, what it shows,
# keys sent to it, waits with a limit and the failure report. The check sets
# $check (its name), $work (its private folder, removed when it ends) and
# $sock (a tmux server name unique to the run), and may set $wait_tries
# (tenths of a second a wait lasts) and $fail_log (a file whose text a
# failure shows too).
: "${wait_tries:=100}"

# The tmux server of $sock, its socket in the check's own folder (under
# .tmux/, apart from what the program writes there): a socket under
# /tmp/tmux-UID would outlive the check.
tmx() {
    mkdir -p "$work/.tmux"
    tmux -S "$work/.tmux/$sock" "$@"
}

# Says what failed, with the pane as it stands when there is one.
fail() {
    echo "FAIL [$check]: $*"
    [ -n "${fail_log:-}" ] && [ -f "$fail_log" ] && cat "$fail_log"
    if [ -n "${sock:-}" ] && tmx has-session 2>/dev/null; then
        echo "--- pane:"
        tmx capture-pane -p
    fi
    exit 1
}

# A pane of 80 x 25 (or $3 x $4) in folder $1 running the shell command $2;
# the pane stays after the command ends, so what it left can be read.
new_pane() {
    tmx -f /dev/null new-session -d -x "${3:-80}" -y "${4:-25}" -c "$1" \
        "$2; sleep 120" || fail "tmux did not start"
    tmx set-option -g status off >/dev/null
}
pane() { tmx capture-pane -p "$@"; }
row() { pane | sed -n "$(($1 + 1))p"; }
flag() { tmx display-message -p "#{$1}"; }
keys() { tmx send-keys "$@"; }
shows() { pane | grep -qF -- "$1"; }
hides() { ! shows "$1"; }

# Runs a command every tenth of a second until it succeeds or the time is up.
wait_until() {
    for _ in $(seq "$wait_tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
wait_text() { wait_until shows "$1" || fail "timed out waiting for '$1'"; }
wait_gone() { wait_until hides "$1" || fail "'$1' is still shown"; }
wait_file() { wait_until test -s "$1" || fail "timed out waiting for $1"; }
# Rows $1..$2 of the pane as they stand; waits until they are no longer $3
# (what they were before a key), the sign that the program handled it.
rows() { pane | sed -n "$(($1 + 1)),$(($2 + 1))p"; }
rows_differ() { [ "$(rows "$1" "$2")" != "$3" ]; }
wait_changed() { wait_until rows_differ "$@" || fail "rows $1-$2 did not change"; }
# The terminal cursor's state ("0" hidden, "1" shown), within the limit.
wait_cursor() { wait_until test "$(flag cursor_flag)" = "$1"; }
expect_row() {
    local got
    got=$(row "$1")
    [ "$got" = "$2" ] || fail "row $1 is '$got', wanted '$2'"
}

# A left press and release in SGR form at a screen cell (0-based row, col).
click() {
    local r=$(($1 + 1)) c=$(($2 + 1))
    tmx send-keys -l $'\e'"[<0;$c;${r}M"
    sleep 0.05
    tmx send-keys -l $'\e'"[<0;$c;${r}m"
}
