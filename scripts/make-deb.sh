#!/usr/bin/env bash
# Builds the Debian packages from a clean copy of the tracked files (no build
# folders, nothing untracked) and checks them with lintian: dorvan, the
# program for any terminal, and dorvan-window, the window module.
# usage: make-deb.sh OUTDIR   -> OUTDIR/dorvan{,-window}_<version>_<arch>.deb
# With DORVAN_DEB_CACHE=DIR the copy and the packages' build folder are kept
# in DIR from one run to the next: the copy keeps the files' times, so a
# second run builds only what changed (the tests' package check does this).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
version=$(dpkg-parsechangelog -l "$src/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
if [ -n "${DORVAN_DEB_CACHE:-}" ]; then
    mkdir -p "$DORVAN_DEB_CACHE"
    work=$(cd "$DORVAN_DEB_CACHE" && pwd)
    # The build folder outside the copy, so the copy can be made afresh.
    export DORVAN_DEB_BUILDDIR="$work/obj"
    keep=(-nc)
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/dorvan-deb-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    keep=()
fi
tree="$work/dorvan-$version"
rm -rf "$tree"
mkdir -p "$tree"
# The tracked files as they stand in the working tree.
(cd "$src" && git ls-files -z | while IFS= read -r -d '' f; do
    [ -e "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf -) | tar -xf - -C "$tree"
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=${JOBS:-$(nproc)}" \
        dpkg-buildpackage -b -us -uc "${keep[@]}" >"$work/build.log" 2>&1); then
    tail -n 40 "$work/build.log"
    echo "make-deb: dpkg-buildpackage failed" >&2
    exit 1
fi
for p in dorvan dorvan-window; do
    deb="${p}_${version}_${arch}.deb"
    cp "$work/$deb" "$out/$deb"
    # lintian leaves its caches in TMPDIR: its own folder, removed after.
    mkdir -p "$work/lintian-tmp"
    TMPDIR="$work/lintian-tmp" lintian --fail-on error,warning "$out/$deb"
    rm -rf "$work/lintian-tmp"
    echo "$out/$deb"
done
