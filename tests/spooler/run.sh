#!/usr/bin/env bash
# Printing through a real spooler: a private cupsd with a PDF printer and a
# raw queue, both sending their jobs to a socket this script listens on.
# A topic of two pages is printed from the program in a tmux pane; the PDF's
# text is read back, and the raw job is compared byte for byte with what
# DORVAN_PRINTER gets.
# Usage: run.sh PATH/TO/dorvan PATH/TO/dorvan-data
set -u
check=spooler
bin=$(readlink -f "$1")
tool=$(readlink -f "$2")
here=$(cd "$(dirname "$0")" && pwd)
export LC_ALL=C.UTF-8
work=$(mktemp -d)
sock="dorvan-spooler-$$"
cleanup() {
    tmx kill-server 2>/dev/null
    for f in "$work/cupsd.pid" "$work/listen.pid"; do
        [ -s "$f" ] && kill "$(cat "$f")" 2>/dev/null
    done
    # cupsd stops its filters and backends on the way out.
    for _ in $(seq 50); do
        [ -s "$work/cupsd.pid" ] && kill -0 "$(cat "$work/cupsd.pid")" 2>/dev/null || break
        sleep 0.1
    done
    rm -rf "$work"
}
trap cleanup EXIT
# tmux leaves a server's socket behind when it ends: ours go with $work.
export TMUX_TMPDIR="$work"
wait_tries=300
fail_log="$work/log/error_log"
. "$here/../support/e2e.sh"

# The course for the test: one topic longer than a page.
"$tool" build "$here/fixture" "$work/data" >/dev/null || fail "the fixture did not build"

# The printer's far end: each connection's bytes land in out/jobN.
mkdir -p "$work/out"
python3 - "$work/out" <<'EOF' &
import os, socket, sys
out = sys.argv[1]
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
open(out + "/port.new", "w").write(str(s.getsockname()[1]))
os.rename(out + "/port.new", out + "/port")
n = 0
while True:
    c, _ = s.accept()
    n += 1
    data = b""
    while chunk := c.recv(65536):
        data += chunk
    c.close()
    open(f"{out}/job{n}.new", "wb").write(data)
    os.rename(f"{out}/job{n}.new", f"{out}/job{n}")
EOF
echo $! > "$work/listen.pid"

# cupsd with every file of its own under $work. As root it runs its filters
# as lp, who must reach the spool.
chmod 755 "$work"
mkdir -p "$work/etc" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log"
cat > "$work/etc/cupsd.conf" <<EOF
Listen $work/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultPaperSize A4
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat > "$work/etc/cups-files.conf" <<EOF
ServerRoot $work/etc
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
EOF
cupsd -f -c "$work/etc/cupsd.conf" -s "$work/etc/cups-files.conf" 2>"$work/cupsd.err" &
echo $! > "$work/cupsd.pid"
export CUPS_SERVER="$work/cups.sock"
wait_until test -S "$work/cups.sock" || fail "cupsd did not start: $(cat "$work/cupsd.err")"
wait_file "$work/out/port"
port=$(cat "$work/out/port")
ppd=/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd
lpadmin -p pdf -E -v "socket://127.0.0.1:$port" -P "$ppd" 2>/dev/null || fail "no PDF queue"
lpadmin -p raw -E -v "socket://127.0.0.1:$port" 2>/dev/null || fail "no raw queue"
wait_until lpstat -a pdf raw >/dev/null 2>&1 || fail "the queues take no jobs"

# Prints the topic from the program with the settings $1 and waits for $2.
print_topic() {
    tmx kill-server 2>/dev/null
    sock="dorvan-spooler-$$-${2##*/}"
    new_pane "$work" "export LC_ALL=C.UTF-8 CUPS_SERVER='$CUPS_SERVER' DORVAN_DATA='$work/data'; unset DISPLAY WAYLAND_DISPLAY DORVAN_PRINT DORVAN_PRINTER; $1 '$bin'"
    wait_text "CURSO DE PROGRAMACION EN CA-CLIPPER 5.2"
    keys M-l 1
    wait_text "Indice de Materias"
    keys Enter
    wait_text "PRUEBA DE IMPRESION"
    keys Right P
    wait_file "$work/$2"
    wait_gone "IMPRIMIENDO"
    shows "NO SE HA PODIDO" && fail "the program reports a failed job"
}

# The topic's lines as the source has them, without markup.
sed -n '/^@topic /,$p' "$here/fixture/help/HELPCLIP.txt" | tail -n +2 | sed 's/\^[1-9Zz]//g' \
    > "$work/lines"
[ "$(wc -l < "$work/lines")" = 58 ] || fail "the fixture's topic is not 58 lines"

# Text: a PDF of two pages, 55 lines and 3, each line whole.
print_topic "PRINTER=pdf" out/job1
python3 "$here/pdf_text.py" "$work/out/job1" "$work/pdf.txt" || fail "the PDF cannot be read"
python3 - "$work/pdf.txt" "$work/lines" <<'EOF' || fail "the PDF's text differs"
import sys
pages = open(sys.argv[1], encoding="utf-8").read().split("\f")
lines = open(sys.argv[2], encoding="utf-8").read().splitlines()
# pdftotext keeps blank lines between text, not around it, and sets each
# page's text at its left edge; empty pages after the text are the last
# form feed's.
def shown(block):
    block = [l.rstrip() for l in block]
    while block and not block[0]:
        block.pop(0)
    while block and not block[-1]:
        block.pop()
    return block
got = [shown(p.split("\n")) for p in pages]
while got and not got[-1]:
    got.pop()
margin = min(len(l) - len(l.lstrip()) for p in got for l in p if l)
got = [[l[margin:] for l in p] for p in got]
want = [shown(l.rstrip() for l in lines[:55]), shown(l.rstrip() for l in lines[55:])]
for n, (g, w) in enumerate(zip(got, want), 1):
    for i, (a, b) in enumerate(zip(g, w), 1):
        if a != b:
            sys.exit(f"page {n}, line {i}: {a!r}, sent {b!r}")
    if len(g) != len(w):
        sys.exit(f"page {n} has {len(g)} lines, sent {len(w)}")
if len(got) != 2:
    sys.exit(f"{len(got)} pages of text, sent 2")
EOF

# Raw: the queue gets what a printer device gets, byte for byte.
print_topic "PRINTER=raw DORVAN_PRINT=raw" out/job2
print_topic "DORVAN_PRINTER='$work/device'" device
cmp "$work/out/job2" "$work/device" || fail "the raw job differs from the device's bytes"
# Which are the code page 850 page layout: 55 lines and a form feed.
[ "$(head -c 7 "$work/device" | od -An -tx1 | tr -d ' ')" = 0d0a2020202020 ] ||
    fail "the job does not begin with CR LF and the margin"
[ "$(tr -cd '\f' < "$work/device" | wc -c)" = 2 ] || fail "not two pages"
grep -qa "$(printf 'A\xa4o')" "$work/device" || fail "ñ is not code page 850's"
echo "ok [$check]"
