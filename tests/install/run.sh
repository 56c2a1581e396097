#!/usr/bin/env bash
# One check of the installed program. Usage: run.sh CHECK BUILDDIR VERSION
set -u
check=$1
build=$(cd "$2" && pwd)
version=$3
src=$(cd "$(dirname "$0")/../.." && pwd)
export LC_ALL=C.UTF-8
unset DORVAN_DATA XDG_DATA_HOME
work=$(mktemp -d)
base="dorvan-install-$check-$$"
runs=0
sock="$base-0"
cleanup() {
    for i in $(seq 0 "$runs"); do tmux -S "$work/.tmux/$base-$i" kill-server 2>/dev/null; done
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

wait_tries=150
. "$(dirname "$0")/../support/e2e.sh"

# Installs the build into a DESTDIR tree under /usr, then moves the tree, so
# nothing can depend on where it was built or first installed.
install_moved() {
    DESTDIR="$work/dest" cmake --install "$build" --prefix /usr >/dev/null || fail "install failed"
    mv "$work/dest" "$work/moved"
    root="$work/moved/usr"
    [ -x "$root/bin/dorvan" ] || fail "no program in bin/"
}

# A pane of 80 x 25 in folder $1 running $2 with HOME at $work/home; the
# pane stays after the command ends. Each start has a server of its own:
# a server being killed may still hold its socket.
start() {
    tmx kill-server 2>/dev/null
    runs=$((runs + 1))
    sock="$base-$runs"
    new_pane "$1" "export LC_ALL=C.UTF-8 HOME='$work/home'; unset DORVAN_DATA XDG_DATA_HOME; $2"
}
# The record count in a table's header (bytes 4 to 7, little-endian).
records() { od -An -tu4 -j4 -N4 "$1" | tr -d ' '; }

# Opens the key-code table from the title screen, appends a record with
# Ins and leaves the table.
append_key_record() {
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    keys M-t
    wait_text "1 - Códigos Inkey()"
    keys 1
    wait_text "Definición"
    keys IC
    wait_text "Añadir Registro"
    keys Enter
    wait_gone "Añadir Registro"
    keys Escape
    wait_gone "Definición"
}

case $check in
installed)
    install_moved
    share="$root/share/dorvan"
    [ -f "$share/HELPCLIP.DBF" ] && [ -f "$share/TECLAS.NTX" ] || fail "tables not in share/dorvan"
    sha256sum "$share"/* > "$work/installed.sum"
    chmod -R a-w "$share"
    mkdir -p "$work/elsewhere" "$work/home"
    # The title screen and a lesson, from a folder that has nothing to do with it.
    start "$work/elsewhere" "'$root/bin/dorvan'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    keys M-l 1
    wait_text "Indice de Materias"
    list=$(rows 7 17)
    keys Enter
    wait_changed 7 17 "$list"
    keys Right
    wait_text "Ir al tema anterior"
    keys Escape
    # Leaving the bar shows nothing; the pause only keeps the two Escapes
    # apart, as two key presses (close together they read as Alt+Esc).
    sleep 0.3
    keys Escape
    wait_text "Lecciones de Programación en CA-Clipper"
    wait_gone "Help Guides"
    pane | grep -qF "Open error" && fail "a table failed to open"
    # An edit of the key-code table lands in the user's own copy.
    keys Escape
    before=$(records "$share/TECLAS.DBF")
    start "$work/elsewhere" "'$root/bin/dorvan'"
    append_key_record
    user="$work/home/.local/share/dorvan"
    [ -f "$user/TECLAS.DBF" ] && [ -f "$user/TECLAS.NTX" ] || fail "no copy in $user: $(ls -la "$user" 2>&1)"
    [ "$(records "$user/TECLAS.DBF")" = $((before + 1)) ] || fail "user copy has $(records "$user/TECLAS.DBF") records, wanted $((before + 1))"
    ls -A "$user" | grep -v '^TECLAS\.\(DBF\|NTX\)$' && fail "stray files in $user"
    # A second start works on that copy, not on a fresh one.
    start "$work/elsewhere" "'$root/bin/dorvan'"
    append_key_record
    [ "$(records "$user/TECLAS.DBF")" = $((before + 2)) ] || fail "second start: $(records "$user/TECLAS.DBF") records, wanted $((before + 2))"
    sha256sum -c --quiet "$work/installed.sum" || fail "the installed tables changed"
    [ -z "$(ls -A "$work/elsewhere")" ] || fail "files left in the start folder: $(ls -A "$work/elsewhere")"
    ;;
no_tables)
    # The program alone, with nothing beside it and nothing in the folder.
    mkdir -p "$work/bin" "$work/empty" "$work/home"
    cp "$build/dorvan" "$work/bin/dorvan"
    start "$work/empty" "stty -g > '$work/before'; '$work/bin/dorvan' 2> '$work/err'; echo \$? > '$work/rc'; stty -g > '$work/after'"
    wait_file "$work/after"
    [ "$(cat "$work/rc")" = 1 ] || fail "exit code $(cat "$work/rc")"
    [ "$(wc -l < "$work/err")" = 1 ] || fail "not one line: $(cat "$work/err")"
    for place in "$work/empty" "$work/share/dorvan"; do
        grep -qF -- "$place" "$work/err" || fail "'$place' not named: $(cat "$work/err")"
    done
    grep -q "DORVAN_DATA" "$work/err" || fail "DORVAN_DATA not named: $(cat "$work/err")"
    cmp -s "$work/before" "$work/after" || fail "terminal modes changed"
    [ -z "$(pane | tr -d ' \n')" ] || fail "something was drawn"
    # A named folder without the course is searched, then the rest.
    start "$work/empty" "DORVAN_DATA='$work/home' '$work/bin/dorvan' 2> '$work/err2'; echo \$? > '$work/rc2'"
    wait_file "$work/rc2"
    [ "$(cat "$work/rc2")" = 1 ] || fail "DORVAN_DATA without tables: exit code $(cat "$work/rc2")"
    grep -qF "$work/home, $work/empty" "$work/err2" || fail "search order: $(cat "$work/err2")"
    ;;
damaged)
    # A table that is there but damaged is the failure report's, as before.
    mkdir -p "$work/data" "$work/home"
    cp "$build"/data/* "$work/data/"
    printf 'not a table at all' > "$work/data/HELPCLIP.DBF"
    start "$work/home" "DORVAN_DATA='$work/data' '$build/dorvan' 2> '$work/err'; echo \$? > '$work/rc'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    keys M-l 1
    wait_text "HELPCLIP.DBF"
    wait_text "Quit"
    keys Enter
    wait_file "$work/rc"
    [ "$(cat "$work/rc")" = 1 ] || fail "exit code $(cat "$work/rc")"
    grep -q "HELPCLIP.DBF" "$work/err" && grep -q "Called from" "$work/err" || fail "no report: $(cat "$work/err")"
    ;;
cli)
    bin="$build/dorvan"
    cd "$work" || fail "no work folder"
    # No terminal anywhere: standard input and output are files.
    "$bin" --help < /dev/null > help.txt 2> err; rc=$?
    [ $rc = 0 ] || fail "--help: exit code $rc"
    [ -s err ] && fail "--help wrote errors: $(cat err)"
    [ "$(head -1 help.txt)" = "DORVAN v. 1.0 * Curso de Programación en CA-Clipper 5.2" ] || fail "--help starts '$(head -1 help.txt)'"
    grep -q $'\e' help.txt && fail "--help has escape sequences"
    for o in --help --version --ventana --tema --buscar --temas --tabla DORVAN_DATA DORVAN_EXPORT; do
        grep -qF -- "$o" help.txt || fail "--help lacks $o"
    done
    "$bin" -h < /dev/null | cmp -s - help.txt || fail "-h differs from --help"
    LC_ALL=C "$bin" --help < /dev/null > help-c.txt
    grep -qF "Curso de Programacion" help-c.txt || fail "C locale: $(head -1 help-c.txt)"
    LC_ALL=C grep -qP '[\x80-\xFF]' help-c.txt && fail "C locale: bytes beyond ASCII"
    [ "$("$bin" --version < /dev/null)" = "dorvan $version" ] || fail "--version: $("$bin" --version)"
    "$bin" --no-such < /dev/null > out 2> err; rc=$?
    [ $rc = 2 ] || fail "unknown option: exit code $rc"
    [ "$(wc -l < err)" = 1 ] && grep -qF -- "--no-such" err || fail "unknown option: '$(cat err)'"
    [ -s out ] && fail "unknown option wrote to standard output"
    # /? without a terminal prints the usage screen's text.
    "$bin" '/?' < /dev/null > usage.txt; rc=$?
    [ $rc = 0 ] || fail "/?: exit code $rc"
    [ "$(sed -n 16p usage.txt)" = "DORVAN           -> Selección Automática del interface de usuario" ] || fail "/? line 16: $(sed -n 16p usage.txt)"
    [ "$(wc -l < usage.txt)" = 20 ] || fail "/? gave $(wc -l < usage.txt) lines"
    # The course on the command line says plainly when it cannot answer.
    "$bin" --temas < /dev/null > out 2> err; rc=$?
    [ $rc != 0 ] || [ -s out ] || fail "--temas: exit 0 with no output"
    ;;
man)
    page="$src/doc/dorvan.1"
    warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man warnings: $warnings"
    text=$(MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null)
    for s in NOMBRE SINOPSIS OPCIONES TECLAS ENTORNO FICHEROS "ESTADO DE SALIDA" --ventana --tema --buscar \
        --temas --tabla /2DMONO DORVAN_DATA DORVAN_EXPORT DORVAN_PRINTER .local/share/dorvan; do
        grep -qF -- "$s" <<<"$text" || fail "the page lacks '$s'"
    done
    install_moved
    [ -f "$root/share/man/man1/dorvan.1" ] || fail "manual page not installed"
    [ -f "$root/share/doc/dorvan/README.md" ] && [ -f "$root/share/doc/dorvan/LICENSE" ] || fail "documents not installed"
    grep -q "^Exec=dorvan$" "$root/share/applications/dorvan.desktop" || fail "no desktop entry"
    icon=$(sed -n 's/^Icon=//p' "$root/share/applications/dorvan.desktop")
    [ -f "$root/share/icons/hicolor/48x48/apps/$icon.png" ] && [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
        fail "the desktop entry's icon '$icon' is not in the hicolor theme"
    ;;
package)
    # The packages' build is kept in the build tree, so a run after a change
    # builds only what changed.
    DORVAN_DEB_CACHE="$build/deb-cache" JOBS=4 bash "$src/scripts/make-deb.sh" "$work/out" \
        > "$work/log" 2>&1 || fail "make-deb: $(tail -20 "$work/log")"
    arch=$(dpkg --print-architecture)
    deb="$work/out/dorvan_${version}_$arch.deb"
    win="$work/out/dorvan-window_${version}_$arch.deb"
    [ -f "$deb" ] && [ -f "$win" ] || fail "not both packages: $(ls "$work/out")"
    # Each package's files: the program, tables and manual; the window
    # module, desktop entry and icon.
    dpkg-deb -c "$deb" | awk '{ print $6 }' > "$work/list"
    dpkg-deb -c "$win" | awk '{ print $6 }' > "$work/winlist"
    for f in ./usr/bin/dorvan ./usr/share/dorvan/HELPCLIP.DBF ./usr/share/dorvan/HELPCLIP.DBT \
        ./usr/share/dorvan/TECLAS.DBF ./usr/share/dorvan/TECLAS.NTX ./usr/share/man/man1/dorvan.1.gz \
        ./usr/share/doc/dorvan/copyright; do
        grep -qxF "$f" "$work/list" || fail "dorvan lacks $f"
    done
    for f in ./usr/share/applications/dorvan.desktop ./usr/share/doc/dorvan-window/copyright \
        ./usr/share/icons/hicolor/scalable/apps/dorvan.svg; do
        grep -qxF "$f" "$work/winlist" || fail "dorvan-window lacks $f"
    done
    for size in 16 32 48 64 128 256; do
        grep -qxF "./usr/share/icons/hicolor/${size}x$size/apps/dorvan.png" "$work/winlist" ||
            fail "no icon of $size pixels"
    done
    grep -q '^\./usr/lib/.*dorvan/dorvan-window\.so$' "$work/winlist" || fail "dorvan-window lacks the module"
    grep -q 'dorvan-window\.so$\|/applications/\|/icons/' "$work/list" && fail "dorvan holds the window's files"
    # The program's dependencies: computed, the C++ runtime shared, and
    # nothing graphical or of sound; the window's: SDL, console-data and
    # the program of the same version.
    depends=$(dpkg-deb -f "$deb" Depends)
    for d in libc6 libstdc++6 libgcc-s1; do
        tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$d" ||
            fail "dorvan does not depend on $d: $depends"
    done
    grep -qiE 'sdl|libx|xcb|wayland|pulse|asound|sndio|jack|gl|drm|console-data' <<<"$depends" &&
        fail "dorvan depends on graphics or sound: $depends"
    for p in $(dpkg-deb -f "$deb" Recommends Suggests | sed 's/^[A-Za-z]*: //; s/,/ /g; s/([^)]*)//g'); do
        case $p in ncurses-term | dorvan-window) ;; *) fail "dorvan recommends or suggests $p" ;; esac
    done
    windepends=$(dpkg-deb -f "$win" Depends)
    for d in libsdl2 console-data "dorvan (= $version)"; do
        grep -qF "$d" <<<"$windepends" || fail "dorvan-window does not depend on $d: $windepends"
    done
    grep -q '^Icon=dorvan$' <(dpkg-deb --fsys-tarfile "$win" | tar -xOf - ./usr/share/applications/dorvan.desktop) ||
        fail "the desktop entry names no icon"
    for p in "$deb" "$win"; do
        # lintian leaves its caches in TMPDIR: the check's own folder.
        TMPDIR="$work" lintian --fail-on error,warning "$p" > "$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
    done
    # The program alone: it runs, and asked for the window names the package.
    mkdir -p "$work/x" "$work/elsewhere" "$work/home"
    dpkg-deb -x "$deb" "$work/x"
    [ "$("$work/x/usr/bin/dorvan" --version < /dev/null)" = "dorvan $version" ] || fail "packaged --version"
    DISPLAY=:0 "$work/x/usr/bin/dorvan" --ventana < /dev/null > /dev/null 2> "$work/err"; rc=$?
    [ $rc = 1 ] && grep -qF "dorvan-window" "$work/err" || fail "--ventana without the module: exit $rc, '$(cat "$work/err")'"
    start "$work/elsewhere" "'$work/x/usr/bin/dorvan'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    keys M-l 1
    wait_text "Indice de Materias"
    ;;
*)
    echo "unknown check $check"
    exit 2
    ;;
esac
echo "ok [$check]"
