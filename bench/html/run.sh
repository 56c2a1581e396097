#!/usr/bin/env bash
# The web edition: time to build the whole site, its size, and the search's
# time over every topic in headless chromium; for the course as it stands and
# for a course ten times as large (every table copied nine times).
# Then one lessons subject of 2,000 to 200,000 topics beside the real
# reference, each topic with related topics and mentions to resolve, to show
# that the build stays linear. Lines: what, course, figure.
set -euo pipefail
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
tool="$build/dorvan-data"
work=$(mktemp -d "${TMPDIR:-/tmp}/dorvan-bench-html-XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/x10/help"
for src in "$repo"/data/help/*; do
  name=$(basename "$src" .txt)
  for i in "" 1 2 3 4 5 6 7 8 9; do
    if [ -d "$src" ]; then cp -r "$src" "$work/x10/help/$name$i"
    else cp "$src" "$work/x10/help/$name$i.txt"; fi
  done
done

for course in course x10; do
  data="$repo/data"
  [ "$course" = x10 ] && data="$work/x10"
  site="$work/site-$course"
  times=()
  for _ in 1 2 3 4 5; do
    t0=$(date +%s%N)
    "$tool" html "$data" "$site"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
  echo "build-ms $course $(echo "scale=1; $median / 1000" | bc)"
  echo "pages $course $(find "$site" -name '*.html' | wc -l)"
  echo "site-bytes $course $(du -sb --apparent-size "$site" | cut -f1)"
  echo "index-bytes $course $(stat -c %s "$site/indice.js")"
  echo "index-gzip-bytes $course $(gzip -9 -c "$site/indice.js" | wc -c)"
  if command -v chromium >/dev/null && command -v chromedriver >/dev/null; then
    /usr/bin/python3 "$here/search_time.py" "$site" "$course"
  fi
done

for n in 2000 4000 8000 16000 200000; do
  data="$work/big-$n"
  /usr/bin/python3 "$here/big_subject.py" "$repo/data" "$n" "$data"
  runs=3
  [ "$n" -ge 100000 ] && runs=1
  times=()
  for _ in $(seq "$runs"); do
    t0=$(date +%s%N)
    "$tool" html "$data" "$work/site-big"
    t1=$(date +%s%N)
    times+=($(( (t1 - t0) / 1000 )))
  done
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  echo "build-ms subject-$n $(echo "scale=1; $median / 1000" | bc)"
  rm -rf "$data" "$work/site-big"
done
