#!/usr/bin/env bash
# One check of --tema, --buscar and --temas on the built tables.
# Usage: run.sh CHECK PATH/TO/dorvan BUILT_DATA SOURCE_DATA
set -u
check=$1
bin=$(readlink -f "$2")
data=$(readlink -f "$3")
src=$(readlink -f "$4")
export LC_ALL=C.UTF-8
work=$(mktemp -d)
sock="dorvan-cli-$check-$$"
cleanup() {
    tmx kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# tmux leaves a server's socket behind when it ends: ours go with $work.
export TMUX_TMPDIR="$work"
cd "$data" || exit 1
# The course's answers to a pipe are not paged; a terminal's are (see pager).
unset PAGER LESS

. "$(dirname "$0")/../support/e2e.sh"
# Runs the program with its output in files; the exit code in $rc.
run() {
    "$bin" "$@" >"$work/out" 2>"$work/err" </dev/null
    rc=$?
}
expect_rc() { [ "$rc" = "$1" ] || fail "exit code $rc, wanted $1 (stderr: $(cat "$work/err"))"; }

# The titles of a subject as its source gives them.
source_titles() {
    cat $(ls -d "$src/help/$1".txt "$src/help/$1"/*.txt 2>/dev/null | LC_ALL=C sort) |
        sed -n 's/^@topic //p'
}
# A topic's text as its source gives it, without markup and trailing blank lines.
source_text() {
    cat $(ls -d "$src/help/$1".txt "$src/help/$1"/*.txt 2>/dev/null | LC_ALL=C sort) |
        awk -v t="$2" '
            /^@topic / { on = (substr($0, 8) == t); first = 1; next }
            on && first && /^@see / { first = 0; next }
            on { first = 0; sub(/^@@/, "@"); print }' |
        sed 's/\^[1-9Zz]//g' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}

case $check in
titles)
    for t in FUNCIONS COMANDOS HELPCLIP; do
        run --temas --tabla "$(echo $t | tr A-Z a-z)"
        expect_rc 0
        diff <(source_titles $t) "$work/out" >/dev/null || fail "titles of $t differ from the source"
    done
    run --temas
    expect_rc 0
    all=$(wc -l <"$work/out")
    want=0
    for t in HELPCLIP OOPS GET ERROR TBROWSE REDLOCAL FIVEWIN COMANDOS FUNCIONS DORVAN; do
        want=$((want + $(source_titles $t | wc -l)))
    done
    [ "$all" = "$want" ] || fail "--temas gave $all titles, the sources have $want"
    head -n 1 "$work/out" | grep -q '^HELPCLIP: ' || fail "the first subject is not HELPCLIP"
    tail -n 1 "$work/out" | grep -q '^DORVAN: ' || fail "the last subject is not DORVAN"
    ;;
topic)
    # Case and accents aside, and the first topic that begins with the name.
    title=$(source_titles FUNCIONS | grep '^ACHOICE()')
    for name in achoice ACHOICE "AChoice()"; do
        run --tema "$name" --tabla FUNCIONS
        expect_rc 0
        diff <(source_text FUNCIONS "$title") "$work/out" >/dev/null ||
            fail "--tema $name is not the text of '$title'"
    done
    grep -q $'\e' "$work/out" && fail "colour codes sent to a pipe"
    # Without a table: the first subject in menu order that has it.
    first=$(source_titles HELPCLIP | head -n 1)
    run --tema "$(echo "$first" | cut -c1-6 | tr 'a-zó' 'A-ZO')"
    expect_rc 0
    diff <(source_text HELPCLIP "$first") "$work/out" >/dev/null || fail "not HELPCLIP's first topic"
    # An accented title found without its accents.
    acc=$(source_titles FUNCIONS | grep -m1 '^[A-Z]*() [^ ]*[áéíóú]')
    word=$(echo "$acc" | cut -d' ' -f1-2 | sed 'y/áéíóú/aeiou/')
    run --tema "$word" --tabla FUNCIONS
    expect_rc 0
    diff <(source_text FUNCIONS "$acc") "$work/out" >/dev/null || fail "'$word' did not find '$acc'"
    ;;
topic_reference)
    # A name that is a reference entry's finds the entry before any lesson
    # that begins with it; the other subjects are named on standard error.
    entry=$(source_titles FUNCIONS | grep '^DBEDIT() ')
    for name in DBEDIT dbedit "DBEdit()"; do
        run --tema "$name"
        expect_rc 0
        diff <(source_text FUNCIONS "$entry") "$work/out" >/dev/null || fail "--tema $name is not '$entry'"
        [ "$(cat "$work/err")" = "dorvan: también en: HELPCLIP" ] || fail "--tema $name: '$(cat "$work/err")'"
    done
    run --tema "set relation"
    expect_rc 0
    diff <(source_text COMANDOS "SET RELATION") "$work/out" >/dev/null || fail "not the SET RELATION entry"
    # Within one subject, the lesson, and nothing else named.
    lesson=$(source_titles HELPCLIP | grep '^DBEDIT() ')
    run --tema DBEDIT --tabla HELPCLIP
    expect_rc 0
    diff <(source_text HELPCLIP "$lesson") "$work/out" >/dev/null || fail "not the lesson '$lesson'"
    [ -s "$work/err" ] && fail "others named with --tabla: $(cat "$work/err")"
    ;;
topic_colours)
    # On a terminal the runs come in the terminal's colours.
    command -v script >/dev/null || { echo "no script(1): skipped"; exit 0; }
    PAGER=cat script -qec "'$bin' --tema achoice --tabla FUNCIONS" /dev/null </dev/null >"$work/tty"
    grep -q $'\e\\[0;97;44m ACHOICE() \e\\[0m' "$work/tty" ||
        fail "the heading is not bright white on blue: $(head -c 200 "$work/tty" | od -c | head -5)"
    ;;
topic_missing)
    run --tema dbedti
    expect_rc 1
    [ -s "$work/out" ] && fail "output for a missing topic"
    head -n 1 "$work/err" | grep -q 'dbedti' || fail "the error does not name the topic"
    grep -q '^  FUNCIONS: DBEDIT() ' "$work/err" || fail "DBEDIT() not among the near titles"
    near=$(grep -c '^  ' "$work/err")
    [ "$near" -le 10 ] || fail "$near near titles"
    run --tema set --tabla FUNCIONS
    expect_rc 0
    run --tema "zzzz qqqq"
    expect_rc 1
    grep -q '^  ' "$work/err" && fail "near titles for a name like no title"
    run --temas --tabla NOHAY
    expect_rc 1
    grep -q NOHAY "$work/err" || fail "the missing table is not named"
    run --temas --tabla TECLAS
    expect_rc 1
    ;;
search)
    run --buscar STATIC
    expect_rc 0
    n=$(wc -l <"$work/out")
    [ "$n" -gt 5 ] || fail "only $n lines hold STATIC"
    # Every line: table, title, the line; and each holds the text exactly.
    while IFS= read -r l; do
        case "$l" in
        HELPCLIP:* | OOPS:* | GET:* | ERROR:* | TBROWSE:* | REDLOCAL:* | FIVEWIN:* | COMANDOS:* | FUNCIONS:* | DORVAN:*) ;;
        *) fail "line without its table: $l" ;;
        esac
        echo "$l" | grep -q STATIC || fail "line without STATIC: $l"
        echo "$l" | grep -q '\^[1-9Zz]' && fail "markup left in: $l"
    done <"$work/out"
    # As many as the sources hold, subject by subject.
    want=0
    for t in HELPCLIP OOPS GET ERROR TBROWSE REDLOCAL FIVEWIN COMANDOS FUNCIONS DORVAN; do
        want=$((want + $(cat $(ls -d "$src/help/$t".txt "$src/help/$t"/*.txt 2>/dev/null) |
            grep -v '^@topic \|^@see ' | grep -c STATIC)))
    done
    [ "$n" = "$want" ] || fail "$n lines, the sources hold $want"
    run --buscar zzzqqqzzz
    expect_rc 1
    [ -s "$work/out" ] && fail "output when nothing is found"
    run --buscar "DBEDIT(" --tabla FUNCIONS
    expect_rc 0
    grep -qv '^FUNCIONS: ' "$work/out" && fail "lines from another table"
    ;;
search_case)
    # Without capitals: case and accents aside, but ñ is not n.
    run --buscar variable --tabla HELPCLIP
    expect_rc 0
    lower=$(wc -l <"$work/out")
    run --buscar VARIABLE --tabla HELPCLIP
    upper=$(wc -l <"$work/out")
    grep -v VARIABLE "$work/out" | grep -q . && fail "VARIABLE matched other spellings"
    want=$(grep -v '^@topic \|^@see ' "$src/help/HELPCLIP.txt" | grep -ci variable)
    wantUpper=$(grep -v '^@topic \|^@see ' "$src/help/HELPCLIP.txt" | grep -c VARIABLE)
    [ "$lower" = "$want" ] || fail "variable: $lower lines, the source has $want"
    [ "$upper" = "$wantUpper" ] || fail "VARIABLE: $upper lines, the source has $wantUpper"
    [ "$lower" -gt "$upper" ] || fail "variable found no more than VARIABLE ($lower, $upper)"
    run --buscar funcion --tabla HELPCLIP
    a=$(wc -l <"$work/out")
    wantf=$(grep -v '^@topic \|^@see ' "$src/help/HELPCLIP.txt" | sed 'y/ÁÉÍÓÚáéíóú/aeiouaeiou/' | grep -ci funcion)
    [ "$a" = "$wantf" ] || fail "funcion: $a lines, the source has $wantf"
    grep -q 'función' "$work/out" || fail "funcion did not find función"
    # ñ is a letter of its own: "año" finds "AÑO", "ano" finds neither.
    run --buscar año
    expect_rc 0
    nye=$(wc -l <"$work/out")
    [ "$nye" = "$(cat "$src"/help/*.txt "$src"/help/*/*.txt | grep -v '^@topic \|^@see ' | grep -ci 'año')" ] ||
        fail "año: $nye lines"
    run --buscar ano
    grep -i 'año' "$work/out" | grep -vqi 'ano' && fail "ano found año"
    ;;
locale)
    # Another locale than UTF-8: plain ASCII.
    LC_ALL=C "$bin" --tema achoice --tabla FUNCIONS >"$work/out" 2>"$work/err"
    [ $? = 0 ] || fail "exit code under LC_ALL=C"
    LC_ALL=C grep -q '[^ -~]' "$work/out" && fail "bytes beyond ASCII under LC_ALL=C"
    grep -q 'vacia o un elemento' "$work/out" || fail "accented letters lost: $(grep -m1 'o un elemento' "$work/out")"
    run --tema achoice --tabla FUNCIONS
    iconv -f UTF-8 -t UTF-8 "$work/out" >/dev/null || fail "not UTF-8 in a UTF-8 locale"
    grep -q 'vacía o un elemento' "$work/out" || fail "no accents in UTF-8"
    ;;
pager)
    # On a terminal: longer than the screen through $PAGER (run by the
    # shell), in colour unless --color=never; shorter, or with PAGER=cat,
    # straight to the terminal. A pager left early is a quiet end.
    command -v tmux >/dev/null || { echo "no tmux: skipped"; exit 0; }
    printf '#!/bin/sh\necho "$LESS|$*" > "%s/pager.args"\ncat > "%s/pager.out"\n' "$work" "$work" > "$work/pager"
    printf '#!/bin/sh\nhead -n 1 > "%s/pager.out"\n' "$work" > "$work/quitter"
    mkdir "$work/bin"
    cp "$work/pager" "$work/bin/less"
    chmod +x "$work/pager" "$work/quitter" "$work/bin/less"
    # In a pane of $1 rows: the command with the settings $2; its exit code
    # and standard error in files.
    paged() {
        tmx kill-server 2>/dev/null
        rm -f "$work"/pager.* "$work/rc" "$work/err"
        sock="dorvan-cli-$check-$$-$RANDOM"
        new_pane "$data" "export LC_ALL=C.UTF-8; unset PAGER LESS; $2 '$bin' $3 2> '$work/err'; echo \$? > '$work/rc'" 80 "$1"
        wait_file "$work/rc"
    }
    paged 25 "PAGER='$work/pager'" "--tema DBEDIT"
    [ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") through the pager"
    [ -s "$work/pager.out" ] || fail "the pager got nothing"
    grep -q $'\e\\[0;97;44m DBEDIT() \e\\[0m' "$work/pager.out" || fail "the pager got no colours"
    [ "$(sed 's/\x1b\[[0-9;]*m//g' "$work/pager.out")" = "$("$bin" --tema DBEDIT 2>/dev/null)" ] ||
        fail "the pager did not get the whole topic"
    grep -qx 'FRX|' "$work/pager.args" || fail "LESS not set for the pager: $(cat "$work/pager.args")"
    grep -qx 'dorvan: también en: HELPCLIP' "$work/err" || fail "the lesson not named: $(cat "$work/err")"
    paged 25 "PAGER='$work/pager'" "--color=never --tema DBEDIT"
    grep -q $'\e' "$work/pager.out" && fail "colours with --color=never"
    # PAGER unset: less -R; the user's LESS is left as it is.
    paged 25 "PATH='$work/bin':\$PATH LESS=-M" "--tema DBEDIT"
    [ "$(cat "$work/pager.args")" = "-M|-R" ] || fail "not 'less -R': $(cat "$work/pager.args")"
    # A screen that holds it, or PAGER=cat: no pager.
    paged 200 "PAGER='$work/pager'" "--tema DBEDIT"
    [ -e "$work/pager.out" ] && fail "paged on a screen that holds the topic"
    wait_text "Sintaxis"
    paged 25 "PAGER=cat" "--tema DBEDIT"
    [ "$(cat "$work/rc")" = 0 ] || fail "PAGER=cat: exit code $(cat "$work/rc")"
    # A pager quit after the first line, with far more than a pipe holds.
    paged 25 "PAGER='$work/quitter'" "--buscar e"
    [ "$(cat "$work/rc")" = 0 ] || fail "exit code $(cat "$work/rc") after the pager quit"
    [ -s "$work/err" ] && fail "a pager quit early is reported: $(cat "$work/err")"
    [ "$(wc -l < "$work/pager.out")" = 1 ] || fail "the pager read more than it took"
    # A pager that is not there is said, with code 1.
    paged 25 "PAGER=no-such-pager-here" "--temas"
    [ "$(cat "$work/rc")" = 1 ] || fail "a missing pager: exit code $(cat "$work/rc")"
    grep -q 'no se ha podido arrancar el paginador' "$work/err" || fail "a missing pager: $(cat "$work/err")"
    # Colours to a pipe only when asked.
    run --tema DBEDIT --color=always
    grep -q $'\e' "$work/out" || fail "no colours with --color=always"
    run --tema DBEDIT
    grep -q $'\e' "$work/out" && fail "colours to a pipe"
    ;;
usage)
    for args in "--tema" "--buscar" "--tema x --buscar y" "--tema x --tabla" "--temas --nada" "--temas --color=siempre"; do
        # shellcheck disable=SC2086
        run $args
        expect_rc 2
        [ "$(wc -l <"$work/err")" = 1 ] && grep -q '^dorvan: ' "$work/err" ||
            fail "not one line on standard error for '$args'"
    done
    ;;
*)
    fail "unknown check"
    ;;
esac
echo "ok [$check]"
