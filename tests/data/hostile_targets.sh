#!/usr/bin/env bash
# The data tool and the course on standard output against hostile targets,
# a file size limit and a full disk: each is refused or fails with exit
# code 1 and a message naming it and why; whatever stood there is left as
# it was, and nothing new is left beside it.
# Usage: hostile_targets.sh PATH/TO/dorvan-data PATH/TO/dorvan SOURCE_DATA BUILT_DATA SITE_DATA
# (SITE_DATA: the small course the web edition is built from)
set -u
check=hostile_targets
tool=$(readlink -f "$1")
bin=$(readlink -f "$2")
src=$(readlink -f "$3")
built=$(readlink -f "$4")
fixture=$(readlink -f "$5")
export LC_ALL=C.UTF-8
work=$(mktemp -d)
mnt=""
cleanup() {
    [ -n "$mnt" ] && umount -l "$mnt" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../support/e2e.sh"
cd "$work" || exit 1

# Runs a command; its exit code in $rc and standard error in $work/err.
run() {
    "$@" 2>"$work/err" </dev/null
    rc=$?
}
# The command refused: exit code 1, one message naming $1 and saying $2.
refused() {
    [ "$rc" = 1 ] || fail "exit code $rc for $1 (stderr: $(cat "$work/err"))"
    grep -qF -- "$1" "$work/err" || fail "the message does not name '$1': $(cat "$work/err")"
    grep -qF -- "$2" "$work/err" || fail "the message for '$1' does not say '$2': $(cat "$work/err")"
}
# What stands at a name: its type, inode and, for a file, its bytes.
state() { stat -c '%F %i %s' -- "$1" 2>/dev/null; [ -f "$1" ] && md5sum <"$1"; }
# Nothing but the names given in folder $1 (hidden ones included).
only() {
    local dir=$1
    shift
    local extra
    extra=$(cd "$dir" && ls -A | grep -vxF -f <(printf '%s\n' "$@"))
    [ -z "$extra" ] || fail "left in $dir: $extra"
}

table=$built/TECLAS.DBF
[ -f "$table" ] || fail "no built key-code table in $built"

# --- dump: the targets that are no file, a link, a missing folder, "" and "."
mkdir d && mkfifo fifo && mkdir box
python3 -c 'import socket,sys; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])' sock
targets=("d:es una carpeta" "fifo:es una tubería" "sock:es un socket")
if [ "$(id -u)" = 0 ] && mknod null c 1 3 2>/dev/null; then targets+=("null:es un dispositivo"); fi
for t in "${targets[@]}"; do
    name=${t%%:*}
    before=$(state "$name")
    run timeout 10 "$tool" dump "$table" "$name"
    refused "$name" "${t#*:}"
    [ "$(state "$name")" = "$before" ] || fail "dump changed $name"
done
for name in "" "." "box/"; do
    run "$tool" dump "$table" "$name"
    refused "\"$name\"" "give a file name"
done
run "$tool" dump "$table" nowhere/keys.tsv
refused nowhere/keys.tsv "no existe el archivo o la carpeta"
echo intacto >victim && ln -s victim link
run "$tool" dump "$table" link
[ "$rc" = 0 ] || fail "dump onto a link: exit code $rc"
[ -L link ] && fail "the link was followed, not replaced"
[ "$(cat victim)" = intacto ] || fail "the link's target was written"
only . d fifo sock null box victim link err
# Standard output is the way to a device or a pipe, and is checked too.
"$tool" dump "$table" - >"$work/cli-out" 2>"$work/err"
rc=$?
[ "$rc" = 0 ] || fail "dump to standard output: exit code $rc"
cmp -s "$work/cli-out" "$src/TECLAS.tsv" || fail "dump to standard output differs from the source"
rm "$work/cli-out"
"$tool" dump "$table" - >/dev/full 2>"$work/err"
rc=$?
refused "standard output" "no queda espacio en el disco"
"$tool" dump "$table" - >&- 2>"$work/err"
rc=$?
refused "standard output" "descriptor de archivo no válido"
rm -f link victim null

# --- what cannot be read is refused before anything is written
run "$tool" check nosuch
refused nosuch "no existe el archivo o la carpeta"
mkdir empty
run "$tool" check empty
refused empty "holds no sources"
run "$tool" build nosuch out
refused nosuch "no existe"
[ -e out ] && fail "build made its folder from a missing data folder"
cp -r "$src" data
rm data/TECLAS.tsv && mkfifo data/TECLAS.tsv
run timeout 10 "$tool" check data
refused data/TECLAS.tsv "no es un archivo normal"
rm data/TECLAS.tsv && mkdir data/TECLAS.tsv
run "$tool" build data out
refused data/TECLAS.tsv "es una carpeta"
[ -e out ] && fail "build wrote tables though a source was refused"
rmdir data/TECLAS.tsv && cp "$src/TECLAS.tsv" data/
mkfifo data/help/ZZZ.txt
run timeout 10 "$tool" check data
refused data/help/ZZZ.txt "no es un archivo normal"
rm data/help/ZZZ.txt
# A table's name taken by a pipe: nothing is written, the pipe stays.
mkdir out && mkfifo out/TECLAS.NTX
run timeout 10 "$tool" build data out
refused out/TECLAS.NTX "es una tubería"
only out TECLAS.NTX

# --- the web edition
cp -r "$fixture" web
run "$tool" html web site
[ "$rc" = 0 ] || fail "html: exit code $rc ($(cat "$work/err"))"
snap() { (cd site && find . -type f -print0 | sort -z | xargs -0 md5sum); }
site_before=$(snap)
run "$tool" html nosuch site
refused nosuch "no existe"
(cd empty && "$tool" html ../site 2>"$work/err")  # no data/ there
rc=$?
refused data "no existe"
mkdir -p nohelp/help
run "$tool" html nohelp site
refused nohelp "holds no"
[ "$(snap)" = "$site_before" ] || fail "a refused build changed the site"
for name in "" "."; do
    run "$tool" html web "$name"
    refused "\"$name\"" "give the site folder by its name"
done
(cd site && "$tool" html ../web . 2>"$work/err")
rc=$?
refused '"."' "give the site folder by its name"
run "$tool" html web fifo
refused fifo "is not a folder"
only site $(cd site && ls -A)
only . d fifo sock box empty data out site nohelp web err
[ "$(snap)" = "$site_before" ] || fail "the site changed"

# The web build under a file size limit: the old site stays, whole.
(ulimit -f 1; "$tool" html web site 2>"$work/err")
rc=$?
refused site "el archivo supera el tamaño permitido"
[ "$(snap)" = "$site_before" ] || fail "a build cut short changed the site"
only . d fifo sock box empty data out site nohelp web err

# And on a full disk (a small file system of its own, as root only).
if [ "$(id -u)" = 0 ] && mkdir disk && mount -t tmpfs -o size=2m tmpfs disk 2>/dev/null; then
    mnt=$work/disk
    "$tool" html web disk/site 2>"$work/err" || fail "html on the small disk: $(cat "$work/err")"
    snapd() { (cd disk/site && find . -type f -print0 | sort -z | xargs -0 md5sum); }
    disk_before=$(snapd)
    head -c 100000000 /dev/zero >disk/filler 2>/dev/null
    run "$tool" html web disk/site
    refused disk/site "no queda espacio en el disco"
    rm disk/filler
    [ "$(snapd)" = "$disk_before" ] || fail "a build on a full disk changed the site"
    only disk site
    umount -l disk && mnt=""
else
    echo "no small disk (needs root): the full-disk web build is skipped"
fi

# --- the course on standard output: every write checked
cd "$built" || fail "no $built"
for args in "--temas" "--tema achoice" "--buscar STATIC"; do
    # shellcheck disable=SC2086
    "$bin" $args >/dev/full 2>"$work/err"
    rc=$?
    refused "no se ha podido escribir" "no queda espacio en el disco"
    # shellcheck disable=SC2086
    "$bin" $args >&- 2>"$work/err"
    rc=$?
    refused "no se ha podido escribir" "descriptor de archivo no válido"
    # shellcheck disable=SC2086
    (ulimit -f 1; "$bin" $args >"$work/cli-out" 2>"$work/err")
    rc=$?
    if [ "$(wc -c <"$work/cli-out")" -ge 1024 ]; then
        refused "no se ha podido escribir" "el archivo supera el tamaño permitido"
    fi
    rm -f "$work/cli-out"
done
# A reader that stops early ends the program quietly, as for any tool (141).
"$bin" --temas 2>"$work/err" | head -n 1 >/dev/null
rc=${PIPESTATUS[0]}
[ "$rc" = 141 ] || [ "$rc" = 0 ] || fail "--temas | head: exit code $rc"
[ -s "$work/err" ] && fail "--temas | head wrote to standard error: $(cat "$work/err")"
echo "ok [$check]"
