#!/usr/bin/env bash
# Fails when a tracked C++ file does not match the committed .clang-format,
# naming each such file; Debian's clang-format 14 is the reference (another
# version may lay out the same code differently).
#   check-format.sh          every tracked .cpp and .hpp
#   check-format.sh FILE...  only these
set -euo pipefail
cd "$(dirname "$0")/.."
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || format=clang-format
if ! "$format" --version | grep -q 'version 14\.'; then
    echo "check-format: needs clang-format 14 (Debian's clang-format-14), found: $("$format" --version)" >&2
    exit 2
fi
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files '*.cpp' '*.hpp')
fi
bad=()
for f in "${files[@]}"; do
    [ -e "$f" ] || continue
    "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    printf 'not formatted with .clang-format (run %s -i on it):\n' "$format" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
fi
echo "check-format: ${#files[@]} files formatted"
