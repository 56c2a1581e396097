#!/usr/bin/env bash
# Installs the Debian packages a command needs, only those that are missing,
# and says nothing when none is.
#   install-deps.sh build   the program and its tables (make run, make install)
#   install-deps.sh deb     the above and the Debian packaging tools (make deb)
#   install-deps.sh test    all of the above and the test tools (make test)
set -euo pipefail
build=(
  cmake g++ make pkg-config
  libncurses-dev ncurses-term
  # The window display: SDL2, zlib for the gzip-compressed font, and the
  # VGA text font it draws (console-data's default8x16), read at run time.
  libsdl2-dev zlib1g-dev console-data
  # The language server's JSON.
  nlohmann-json3-dev
  # The web edition's docset index.
  libsqlite3-dev
)
deb=(
  debhelper dpkg-dev fakeroot lintian
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux
  # The search figures' peer beside grep.
  ripgrep
  python3 python3-dbf python3-dbfread
  libxbase64-dev
  # libxbase64 reads NTX only where a C long is 4 bytes: its 32-bit build
  # is the independent reader the index tests compare against.
  g++-multilib libxbase64-1:i386
  clang libclang-rt-14-dev
  # The format check (scripts/check-format.sh): Debian's clang-format 14.
  clang-format-14
  # The installed program, its manual page and its package.
  man-db groff-base devscripts
  # The end-to-end test in a real xterm on a virtual X server.
  xvfb xterm xdotool x11-apps xfonts-base
  # The window's clipboard read back.
  xclip
  # The language server's test with a real editor's client.
  neovim
  # The web edition's tests: a real browser and an HTML5 validator.
  chromium chromium-driver python3-selenium tidy
  # Its script checked by node, axe-core fetched by npm for the accessibility
  # test, the docset's index read back, and the docset opened in Zeal.
  nodejs npm sqlite3 zeal
  # The window's tests and figures: window ids, a close request and keys
  # sent through X, a window manager for full screen, and the terminal
  # pictures' fonts.
  x11-utils libx11-dev libxtst-dev openbox fonts-dejavu-core fonts-unifont
  # Printing through a real spooler: a private cupsd with a PDF queue (the
  # text filter and the PDF printer driver of cups-filters), read back with
  # pdftotext.
  cups-daemon cups-client cups-filters poppler-utils
)
case "${1:-build}" in
  build) packages=("${build[@]}") ;;
  deb) packages=("${build[@]}" "${deb[@]}") ;;
  test) packages=("${build[@]}" "${deb[@]}" "${test[@]}") ;;
  *) echo "usage: $0 build|deb|test" >&2; exit 2 ;;
esac
# One query for the whole list.
installed=$(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' 2>/dev/null | awk '$2 == "installed" { print $1 }')
missing=()
for p in "${packages[@]}"; do
  name=$p
  # Packages of the machine's own architecture are listed without a suffix.
  [[ $p == *:* && ${p#*:} == "$(dpkg --print-architecture)" ]] && name=${p%%:*}
  grep -qxF -- "$name" <<<"$installed" || grep -qxF -- "$name:$(dpkg --print-architecture)" <<<"$installed" || missing+=("$p")
done
# Node.js from another source (NodeSource's nodejs carries npm) conflicts
# with Debian's npm: a node and npm already on the PATH are enough.
if command -v node >/dev/null && command -v npm >/dev/null; then
  kept=()
  for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || kept+=("$p"); done
  missing=("${kept[@]}")
fi
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
for p in "${missing[@]}"; do
  if [[ $p == *:i386 ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
    break
  fi
done
$sudo apt-get update -q >/dev/null
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
