#!/usr/bin/env bash
# Runs one end-to-end check of the binary in a detached 80 x 25 tmux pane.
# Usage: run.sh CHECK PATH/TO/dorvan
set -u
check=$1
bin=$(readlink -f "$2")
data=${3:-}
export LC_ALL=C.UTF-8
work=$(mktemp -d)
sock="dorvan-e2e-$check-$$"
cleanup() {
    tmx kill-server 2>/dev/null
    # Processes a check recorded (a spooler of its own) go with it.
    for f in "$work"/*.pid; do
        [ -f "$f" ] || continue
        p=$(cat "$f")
        # Only while it is ours: its PATH names the check's folder.
        tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qF "$work" && kill -9 "$p"
    done
    rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../support/e2e.sh"

# Starts a shell command in a fresh pane; the pane stays after it ends.
# Without tables of its own in the folder, the built ones are named. No
# graphical session: without a terminal the program would open a window.
start() {
    new_pane "$work" "export LC_ALL=C.UTF-8; unset DISPLAY WAYLAND_DISPLAY; [ -e HELPCLIP.DBF ] || export DORVAN_DATA='$data'; $1"
}

# From the title screen, through the first pull-down's " 1 - Salir ", to the
# exit question.
exit_question() {
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    keys Enter
    wait_text "1 - Salir"
    keys Enter
    wait_text "Quiere Salir del Programa"
}

case $check in
usage)
    start "'$bin' /?; echo \$? > rc"
    wait_file "$work/rc"
    [ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
    expect_row 0 ""
    expect_row 1 "DORVAN v. 1.0 * Curso de Programación en CA-Clipper 5.2"
    expect_row 2 "======================================================="
    expect_row 3 ""
    expect_row 7 ""
    expect_row 8 "Instrucciones de Arranque"
    expect_row 9 "-------------------------"
    expect_row 10 "Incluya en el fichero (.BAT) de arranque, o al final de su AUTOEXEC.BAT :"
    expect_row 12 "                             SET CLIPPER=F35"
    expect_row 14 "Según el tipo de monitor, puede arrancar el programa de varias formas:"
    expect_row 16 "DORVAN           -> Selección Automática del interface de usuario"
    expect_row 17 "DORVAN /3D       -> Interface de usuario 3D para monitores VGA"
    expect_row 18 "DORVAN /3DMONO   -> Interface de usuario 3D para monitores sin VGA"
    expect_row 19 "DORVAN /2D       -> Interface de usuario 2D para monitores VGA"
    expect_row 20 "DORVAN /2DMONO   -> Interface de usuario 2D para monitores sin VGA"
    for r in 4 5 6; do [ -n "$(row $r)" ] || fail "author line on row $r is empty"; done
    [ "$(flag alternate_on)" = 0 ] || fail "left on the alternate screen"
    [ "$(flag cursor_flag)" = 1 ] || fail "cursor left hidden"
    ;;
ascii_locale)
    # Without UTF-8 the nearest ASCII characters stand in.
    start "LC_ALL=C '$bin' /?; echo \$? > rc"
    wait_file "$work/rc"
    [ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
    expect_row 1 "DORVAN v. 1.0 * Curso de Programacion en CA-Clipper 5.2"
    expect_row 16 "DORVAN           -> Seleccion Automatica del interface de usuario"
    ;;
title_clock)
    start "'$bin'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    [ "$(flag alternate_on)" = 0 ] || fail "drawing on the alternate screen"
    [ "$(flag mouse_any_flag)" = 1 ] || fail "any-motion mouse reporting is off"
    top=$(row 0)
    today=$(date +%d-%m-%y)
    [ "${top:2:8}" = "$today" ] || fail "date '${top:2:8}', wanted '$today'"
    [[ ${top:70:8} =~ ^[0-2][0-9]:[0-5][0-9]:[0-5][0-9]$ ]] || fail "clock '${top:70:8}'"
    # The title bar is bright white on blue.
    pane -e | head -1 | grep -qE $'\e\\[(38;5;231|97|38;2;255;255;255)m' || fail "title not bright white"
    first=${top:70:8}
    clock_moved() { top=$(row 0); [ "${top:70:8}" != "$first" ]; }
    wait_until clock_moved || fail "clock stands still at $first"
    [ "${top:2:8}" = "$today" ] || fail "date changed to '${top:2:8}'"
    ;;
esc_exit)
    start "stty -g > before; '$bin'; echo \$? > rc; stty -g > after; stty -a > modes"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    tmx send-keys Escape
    wait_file "$work/rc"
    wait_file "$work/modes"
    [ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
    cmp -s "$work/before" "$work/after" || fail "terminal modes differ: $(cat "$work/after")"
    grep -qE '(^| )icanon( |$)' "$work/modes" || fail "icanon off"
    grep -qE '(^| )echo( |$)' "$work/modes" || fail "echo off"
    grep -qE '(^| )isig( |$)' "$work/modes" || fail "isig off"
    [ "$(flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
    [ "$(flag cursor_flag)" = 1 ] || fail "cursor left hidden"
    # Esc on the bar leaves the screen as it was; the prompt goes below it,
    # so the full screen moves up one line into the history.
    pane -S -5 | grep -qF "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2" || fail "screen cleared"
    expect_row 23 "                               Salir del Programa"
    ;;
bad_terminal)
    start "stty -g > before; TERM=dumb '$bin' 2> err1; echo \$? > rc1; \
TERM=no-such-terminal '$bin' 2> err2; echo \$? > rc2; \
'$bin' < /dev/null 2> err3; echo \$? > rc3; stty -g > after"
    wait_file "$work/after"
    for i in 1 2 3; do
        [ "$(cat "$work/rc$i")" = 1 ] || fail "case $i: exit code $(cat "$work/rc$i")"
        [ "$(wc -l < "$work/err$i")" = 1 ] || fail "case $i: stderr is not one line: $(cat "$work/err$i")"
    done
    grep -q "dumb" "$work/err1" || fail "no reason: $(cat "$work/err1")"
    grep -q "no-such-terminal" "$work/err2" || fail "no reason: $(cat "$work/err2")"
    grep -q "no es un terminal" "$work/err3" || fail "no reason: $(cat "$work/err3")"
    cmp -s "$work/before" "$work/after" || fail "terminal modes changed"
    [ -z "$(pane | tr -d ' \n')" ] || fail "something was drawn"
    ;;
menu_lessons)
    start "'$bin'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    tmx send-keys M-l
    wait_text "1 - Programación Estructurada"
    got=$(row 3)
    [ "${got:10:40}" = "│ 1 - Programación Estructurada        │" ] || fail "row 3 is '$got'"
    got=$(row 9)
    [ "${got:12:37}" = "7 - Programación Windows con FiveWin " ] || fail "row 9 is '$got'"
    expect_row 24 "                     Lecciones de Programación Estructurada"
    ;;
exit_yes)
    start "'$bin'; echo \$? > rc"
    exit_question
    tmx send-keys S
    wait_file "$work/rc"
    [ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc")"
    [ -z "$(pane | tr -d ' \n')" ] || fail "screen not cleared"
    [ "$(flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
    ;;
lesson_open)
    [ -d "$data" ] || fail "no built tables in '$data'"
    new_pane "$data" "export LC_ALL=C.UTF-8; '$bin'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    tmx send-keys M-l 1
    wait_text "Indice de Materias"
    wait_text "Help Guides"
    # The list's rows change from titles to the topic's text.
    list=$(rows 7 17)
    tmx send-keys Enter
    wait_changed 7 17 "$list"
    tmx send-keys Right
    wait_text "Ir al tema anterior"
    tmx send-keys Escape
    # Leaving the bar shows nothing; the pause only keeps the two Escapes
    # apart, as two key presses (close together they read as Alt+Esc).
    sleep 0.3
    tmx send-keys Escape
    wait_text "Lecciones de Programación en CA-Clipper"
    pane | grep -qF "Help Guides" && fail "the course window is still there"
    ;;
index_typeahead)
    # Typed letters in a real terminal jump to a title; the message line
    # shows them, and comes back after a pause.
    [ -d "$data" ] || fail "no built tables in '$data'"
    new_pane "$data" "export LC_ALL=C.UTF-8; '$bin'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    tmx send-keys M-s 2
    wait_text "Indice de Materias"
    wait_text "Sintaxis Funciones de Ca-Clipper"
    tmx send-keys d b e
    wait_text "Tema: dbe"
    for _ in $(seq 50); do
        pane | grep -qF "Tema: dbe" || break
        sleep 0.1
    done
    row 24 | grep -qF "Sintaxis Funciones de Ca-Clipper" || fail "the message line did not come back"
    tmx send-keys Enter
    wait_text "DBEDIT( [<nSup>]"
    ;;
browse_failure)
    # The key-code table with its code field renamed: the browse's failure
    # report must be on the screen, not only on standard error.
    [ -d "$data" ] || fail "no built tables in '$data'"
    cp "$data"/* "$work"/
    python3 - "$work/TECLAS.DBF" <<'PY' || fail "no CODIGO field to rename"
import sys
p = sys.argv[1]
b = open(p, "rb").read()
head = b[:b.index(b"\r")]
at = head.index(b"CODIGO\0")
open(p, "wb").write(b[:at] + b"CODIGX" + b[at + 6:])
PY
    start "'$bin' 2> err; echo \$? > rc"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    tmx send-keys M-t 1
    wait_text "Variable does not exist: CODIGO"
    pane | grep -qF "Quit" || fail "the report offers no Quit"
    tmx send-keys Enter
    wait_file "$work/rc"
    [ "$(cat "$work/rc")" = 1 ] || fail "exit code $(cat "$work/rc")"
    grep -qF "Variable does not exist: CODIGO" "$work/err" || fail "report not on stderr: $(cat "$work/err")"
    ;;
print_spooler)
    # A spooler that never ends: the program, ended by a signal while it
    # waits, takes the spooler and its child with it.
    [ -d "$data" ] || fail "no built tables in '$data'"
    cp "$data"/* "$work"/
    mkdir "$work/bin"
    printf '#!/bin/sh\necho $$ > "%s/lp.pid"\nsleep 1000 &\necho $! > "%s/sleep.pid"\nwait\n' \
        "$work" "$work" > "$work/bin/lp"
    chmod +x "$work/bin/lp"
    start "stty -g > before; PATH='$work/bin':\$PATH '$bin'; echo \$? > rc; stty -g > after"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    tmx send-keys M-l 1
    wait_text "Indice de Materias"
    list=$(rows 7 17)
    tmx send-keys Enter
    wait_changed 7 17 "$list"
    tmx send-keys Right P
    wait_file "$work/sleep.pid"
    lp=$(cat "$work/lp.pid")
    child=$(cat "$work/sleep.pid")
    pid=$(pgrep -P "$(flag pane_pid)" -x dorvan) || fail "no program under the pane's shell"
    kill -s TERM "$pid"
    wait_file "$work/after"
    [ "$(cat "$work/rc")" = 143 ] || fail "exit code $(cat "$work/rc")"
    cmp -s "$work/before" "$work/after" || fail "terminal modes differ"
    for _ in $(seq 50); do
        kill -0 "$lp" 2>/dev/null || kill -0 "$child" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$lp" 2>/dev/null && fail "the spooler outlived the program"
    kill -0 "$child" 2>/dev/null && fail "the spooler's child outlived the program"
    ;;
export_fsize)
    # Past the file size limit a topic's save fails as a write: the program
    # says so and goes on (SIGXFSZ would end it with 153), and leaves no
    # file of its own behind.
    [ -d "$data" ] || fail "no built tables in '$data'"
    start "(ulimit -f 0; exec '$bin'); echo \$? > '$work/rc'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    keys M-l 1
    wait_text "Indice de Materias"
    wait_text "Help Guides"
    keys Enter
    wait_text "Texto"
    keys Right T
    wait_text "NO SE HA PODIDO GRABAR"
    shows "SUPERA EL TAMA" || shows "supera el tama" || fail "the alert does not say why"
    pid=$(pgrep -P "$(flag pane_pid)" -x dorvan) || fail "the program ended at the failed save"
    [ -z "$(ls -A "$work" | grep -v '^rc$\|^\.tmux$')" ] || fail "left in the folder: $(ls -A "$work")"
    keys Enter
    kill -s TERM "$pid"
    wait_file "$work/rc"
    [ "$(cat "$work/rc")" = 143 ] || fail "exit code $(cat "$work/rc")"
    ;;
signals)
    # A signal whose default ends the process leaves the terminal as it was.
    for sig in USR1 USR2 PIPE ALRM TERM; do
        rm -f "$work"/before "$work"/after "$work"/rc
        # A server of its own for each round: a stopping one may not be reused.
        tmx kill-server 2>/dev/null
        sock="dorvan-e2e-$check-$$-$sig"
        start "stty -g > before; '$bin'; echo \$? > rc; stty -g > after"
        wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
        shell=$(flag pane_pid)
        pid=$(pgrep -P "$shell" -x dorvan) || fail "$sig: no program under the pane's shell"
        kill -s "$sig" "$pid"
        wait_file "$work/after"
        want=$((128 + $(kill -l "$sig")))
        [ "$(cat "$work/rc")" = "$want" ] || fail "$sig: exit code $(cat "$work/rc"), wanted $want"
        cmp -s "$work/before" "$work/after" || fail "$sig: terminal modes differ"
        [ "$(flag mouse_any_flag)" = 0 ] || fail "$sig: mouse reporting left on"
        [ "$(flag cursor_flag)" = 1 ] || fail "$sig: cursor left hidden"
    done
    ;;
cursor_hidden)
    # The cursor marks nothing outside a field: hidden after " No " to the
    # exit question, shown again once the program has ended.
    start "'$bin'; echo \$? > rc"
    exit_question
    tmx send-keys N
    for _ in $(seq 50); do
        pane | grep -qF "Quiere Salir" || break
        sleep 0.1
    done
    pane | grep -qF "Quiere Salir" && fail "the question stayed"
    wait_cursor 0 || fail "cursor shown on the bar at $(flag cursor_y),$(flag cursor_x)"
    tmx send-keys M-l
    wait_text "1 - Programación Estructurada"
    tmx send-keys Escape
    wait_gone "1 - Programación Estructurada"
    [ "$(flag cursor_flag)" = 0 ] || fail "cursor shown after Esc in the pull-down"
    tmx send-keys Escape
    wait_file "$work/rc"
    [ "$(flag cursor_flag)" = 1 ] || fail "cursor left hidden after the end"
    ;;
split_escape)
    # Over SSH the rest of a sequence may come 50 ms after its Esc: still
    # Down in the pull-down, not Esc that closes it.
    start "SSH_CONNECTION='192.0.2.1 50000 192.0.2.2 22' '$bin'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    tmx send-keys M-l
    wait_text "1 - Programación Estructurada"
    # The pieces must really come about 50 ms apart: on a machine so busy
    # that they did not, the pull-down is opened again and the try repeated.
    for try in 1 2 3; do
        t0=$(date +%s%N)
        tmx send-keys Escape
        sleep 0.05
        tmx send-keys -l "[B"
        gap=$((($(date +%s%N) - t0) / 1000000))
        [ "$gap" -lt 150 ] && break
        [ "$try" = 3 ] && fail "the pieces never came less than 150 ms apart"
        sleep 0.5
        if pane | grep -qF "1 - Programación Estructurada"; then
            tmx send-keys Up
        else
            tmx send-keys M-l
        fi
        wait_text "Lecciones de Programación Estructurada"
    done
    wait_text "Lecciones de Programación OOPS"
    got=$(row 3)
    [ "${got:10:40}" = "│ 1 - Programación Estructurada        │" ] || fail "pull-down closed: row 3 is '$got'"
    ;;
sizes)
    # Started too small: the notice at once; then the screen at 80 x 25, and
    # centred in a larger terminal with the rest blank.
    new_pane "$work" "export LC_ALL=C.UTF-8 DORVAN_DATA='$data'; '$bin'" 60 20
    wait_text "demasiado pequeña (60 x 20)"
    pane | grep -qF "CLIPPER" && fail "fragments of the screen beside the notice"
    tmx resize-window -x 80 -y 25
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    got=$(row 0)
    [ "${got:20:39}" = "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2" ] || fail "row 0 is '$got'"
    pane | grep -qF "demasiado" && fail "the notice stayed"
    tmx resize-window -x 120 -y 40
    for _ in $(seq 100); do
        got=$(row 7)
        [ "${got:40:39}" = "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2" ] && break
        sleep 0.1
    done
    [ "${got:40:39}" = "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2" ] || fail "not centred: row 7 is '$got'"
    for r in 0 6 32 39; do [ -z "$(row $r | tr -d ' ')" ] || fail "row $r is not blank: '$(row $r)'"; done
    got=$(row 8)
    [ "${got:0:20}" = "                    " ] || fail "left of the screen is not blank: '$got'"
    [ -z "${got:100}" ] || [ -z "$(echo "${got:100}" | tr -d ' ')" ] || fail "right of the screen: '$got'"
    # A click follows the screen: the bar's " Lecciones " at screen (1, 12)
    # is the terminal's cell (8, 32), SGR coordinates 33;9.
    tmx send-keys -l $'\e[<35;40;20M\e[<0;33;9M\e[<0;33;9m'
    wait_text "1 - Programación Estructurada"
    got=$(row 10)
    [ "${got:30:40}" = "│ 1 - Programación Estructurada        │" ] || fail "pull-down not centred: '$got'"
    ;;
help_keys)
    # The viewer's own keys in a real terminal: F1, Back, F3 and Shift+F3,
    # the course-wide search with F4 and Alt+F3, a related entry of another
    # subject. Tables of its own, built from sources here.
    mkdir -p "$work/src/help"
    {
        echo "@topic Primero"
        echo "@see FUNCIONS:DBEDIT()"
        echo '^4 ? "adiós"   ^Z'
        for i in $(seq 1 20); do echo "uno $i"; done
        echo "@topic Segundo"
        for i in $(seq 1 40); do
            case $i in 3 | 30) echo "dos $i clave" ;; *) echo "dos $i" ;; esac
        done
    } > "$work/src/help/HELPCLIP.txt"
    printf '@topic DBEDIT() Examina registros\nDBEDIT( [<nSup>] )\nusa dbedit\n' \
        > "$work/src/help/FUNCIONS.txt"
    "$(dirname "$bin")/dorvan-data" build "$work/src" "$work" || fail "tables not built"
    start "'$bin'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    keys M-l 1
    wait_text "Indice de Materias"
    keys F1
    wait_text "Retroceso"
    keys x
    wait_gone "Retroceso"
    keys Enter
    wait_text "uno 10"
    # Alt+C: the example in view through OSC 52, into tmux's buffer.
    tmx set-option -g set-clipboard on
    keys M-c
    wait_text "Ejemplo copiado (1 línea)"
    clip_is() { [ "$(tmx show-buffer 2>/dev/null)" = "$1" ]; }
    wait_until clip_is '? "adiós"' ||
        fail "the clipboard holds '$(tmx show-buffer 2>&1)'"
    keys F4
    wait_text "Buscar en todo el curso"
    keys -l dbedit
    keys Enter
    wait_text "FUNCIONS: DBEDIT() Examina registros: usa dbedit"
    keys Enter
    wait_text "DBEDIT( [<nSup>] )"
    keys BSpace
    wait_text "uno 10"
    hides "DBEDIT(" || fail "Back left the other subject's topic on view"
    keys Right A
    wait_text "Seleccione Tema"
    keys Enter
    wait_text "DBEDIT( [<nSup>] )"
    keys BSpace
    wait_text "uno 10"
    keys Right '>'
    wait_text "dos 11"
    keys F3
    wait_text "Expresión a buscar"
    keys -l clave
    keys Enter
    wait_text "dos 3 clave"
    keys F3
    wait_text "dos 35"
    hides "dos 3 clave" || fail "F3 did not go on to the next hit"
    keys S-F3
    wait_text "dos 3 clave"
    keys Right I
    wait_text "Primero"
    keys M-F3
    wait_text "Buscar en todo el curso"
    keys Escape
    wait_gone "Buscar en todo el curso"
    ;;
contrast)
    # --contraste in direct colour: the panels' grey is D7D7D7 and their
    # text blue; without it the VGA grey, as always.
    [ -d "$data" ] || fail "no built tables in '$data'"
    base=$sock
    for run in plain contrast; do
        sock="$base-$run"
        opt=; [ $run = contrast ] && opt=--contraste
        new_pane "$data" "export LC_ALL=C.UTF-8 DORVAN_COLORS=direct; '$bin' $opt"
        wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
        keys M-l 1
        wait_text "Indice de Materias"
        sgr=$(pane -e)
        if [ $run = contrast ]; then
            grep -qF "48;2;215;215;215" <<< "$sgr" || fail "no reading grey with --contraste"
            grep -qF "38;2;0;0;170" <<< "$sgr" || fail "no blue text with --contraste"
        else
            grep -qF "48;2;170;170;170" <<< "$sgr" || fail "no VGA grey without --contraste"
            grep -qF "215;215;215" <<< "$sgr" && fail "the reading grey without --contraste"
        fi
        tmux -L "$sock" kill-server
    done
    sock=$base
    ;;
*)
    echo "unknown check $check"
    exit 2
    ;;
esac
echo "ok [$check]"
