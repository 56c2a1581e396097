#!/usr/bin/env bash
# Debian's neovim, headless, with its built-in LSP client on `dorvan --lsp`.
set -euo pipefail
bin=$1 data=$2 here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
cat >"$work/src/main.prg" <<'PRG'
// Suma los importes.
FUNCTION Total( aImportes )
RETURN 0

PROCEDURE Main()
   DBEDIT( 1, 2, 20, 70 )
   ? Total( { 1 } )
RETURN
PRG
LSP_BIN=$bin LSP_ROOT=$work LSP_FILE=$work/src/main.prg LSP_OUT=$work/answers \
  DORVAN_DATA=$data HOME=$work XDG_STATE_HOME=$work XDG_CONFIG_HOME=$work XDG_DATA_HOME=$work \
  timeout 60 nvim --headless --clean -n -u NONE -c "luafile $here/neovim.lua" </dev/null >/dev/null 2>&1 || true
[ -f "$work/answers" ] || { echo "neovim wrote no answers"; exit 1; }
cat "$work/answers"
grep -qx 'hover: ### DBEDIT() .*' "$work/answers" || { echo "hover did not show the DBEDIT() entry"; exit 1; }
grep -qx "definition: $work/src/main.prg:1" "$work/answers" || { echo "definition did not lead to Total"; exit 1; }
