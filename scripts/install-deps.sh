#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need,
# only those that are missing.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  libncurses-dev ncurses-term
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux
  python3 python3-dbf python3-dbfread
  libxbase64-dev
  # libxbase64 reads NTX only where a C long is 4 bytes: its 32-bit build
  # is the independent reader the index tests compare against.
  g++-multilib libxbase64-1:i386
  clang libclang-rt-14-dev
  # The end-to-end test in a real xterm on a virtual X server.
  xvfb xterm xdotool x11-apps xfonts-base
  # The web edition's tests: a real browser and an HTML5 validator.
  chromium chromium-driver python3-selenium tidy
)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q >/dev/null
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
