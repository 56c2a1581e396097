#!/usr/bin/env bash
# `dorvan --buscar` against `grep -c` (and `rg -c`, when installed) over the
# same memo files, in one run:
# every built table, then generated tables of 4 KB topics. Each figure is
# the median wall time of several runs of the whole process, warm cache.
# Usage: search.sh BUILD [SIZES...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
sizes=${*:-1000 10000 100000}
bin="$build/dorvan"
gen="$build/bench/tables/bench_tables"
[ -x "$gen" ] || gen=$(find "$build" -name bench_tables -type f -perm -u+x | head -n 1)
runs=${RUNS:-31}
work=$(mktemp -d "${TMPDIR:-/tmp}/dorvan-bench-search-XXXXXX")
trap 'rm -rf "$work"' EXIT
export LC_ALL=C.UTF-8

# Runs two commands in turn $runs times (so both see the same load) and
# prints the median wall seconds of each; output is thrown away.
pair() {
  local a=() b=() i s e
  local sep
  for ((sep = 1; sep <= $#; sep++)); do [ "${!sep}" = "--" ] && break; done
  local first=("${@:1:sep-1}") second=("${@:sep+1}")
  for ((i = 0; i < runs; i++)); do
    s=$EPOCHREALTIME; "${first[@]}" >/dev/null 2>&1 || true; e=$EPOCHREALTIME
    a+=("$(echo "$e - $s" | bc -l)")
    s=$EPOCHREALTIME; "${second[@]}" >/dev/null 2>&1 || true; e=$EPOCHREALTIME
    b+=("$(echo "$e - $s" | bc -l)")
  done
  local mid=$(((runs + 1) / 2))
  echo "$(printf '%s\n' "${a[@]}" | sort -g | sed -n "${mid}p") $(printf '%s\n' "${b[@]}" | sort -g | sed -n "${mid}p")"
}
row() {  # what, topics, ours, grep's
  printf '%-34s %7s  %8.4f s  %8.4f s  %5.2fx\n' "$1" "$2" "$3" "$4" "$(echo "$3 / $4" | bc -l)"
}
printf '%-34s %7s  %10s  %10s  %6s\n' "search" "topics" "dorvan" "grep" "ratio"

# Every built table: dorvan goes through all ten subjects; grep over
# their ten memo files.
cd "$build/data"
topics=$("$bin" --temas | wc -l)
cat ./*.DBT >/dev/null
for word in STATIC AGUJAZZ; do
  read -r ours theirs < <(pair "$bin" --buscar "$word" -- grep -c "$word" ./*.DBT)
  row "built tables, \"$word\"" "$topics" "$ours" "$theirs"
done
read -r ours theirs < <(pair "$bin" --buscar variable -- env LC_ALL=C grep -ci variable ./*.DBT)
row "built tables, \"variable\" / grep -ci" "$topics" "$ours" "$theirs"

cd "$work"
# Three in turn, for the generated tables: ours, grep's and rg's.
trio() {
  local a=() b=() c=() i s e
  for ((i = 0; i < runs; i++)); do
    s=$EPOCHREALTIME; "$bin" --buscar AGUJA --tabla HELP >/dev/null 2>&1 || true; e=$EPOCHREALTIME
    a+=("$(echo "$e - $s" | bc -l)")
    s=$EPOCHREALTIME; grep -c AGUJA HELP.DBT >/dev/null 2>&1 || true; e=$EPOCHREALTIME
    b+=("$(echo "$e - $s" | bc -l)")
    s=$EPOCHREALTIME; rg -c AGUJA HELP.DBT >/dev/null 2>&1 || true; e=$EPOCHREALTIME
    c+=("$(echo "$e - $s" | bc -l)")
  done
  local mid=$(((runs + 1) / 2)) v
  for v in a b c; do
    local -n arr=$v
    printf '%s ' "$(printf '%s\n' "${arr[@]}" | sort -g | sed -n "${mid}p")"
  done
  echo
}
# The folder must hold the course (HELPCLIP.DBF) to be taken as the data
# folder; the generated table is named with --tabla.
ln -sf "$build/data/HELPCLIP.DBF" "$work/HELPCLIP.DBF"
for n in $sizes; do
  "$gen" gen-help "$work" "$n" 4000
  cat HELP.DBT HELP.DBF >/dev/null
  # Found in the last topic only: the whole memo file is read.
  if command -v rg >/dev/null; then
    read -r ours theirs rgs < <(trio)
    row "generated, \"AGUJA\"" "$n" "$ours" "$theirs"
    row "generated, \"AGUJA\" / rg -c" "$n" "$ours" "$rgs"
  else
    read -r ours theirs < <(pair "$bin" --buscar AGUJA --tabla HELP -- grep -c AGUJA HELP.DBT)
    row "generated, \"AGUJA\"" "$n" "$ours" "$theirs"
  fi
  read -r ours theirs < <(pair "$bin" --buscar aguja --tabla HELP -- grep -c AGUJA HELP.DBT)
  row "generated, \"aguja\" (grep exact)" "$n" "$ours" "$theirs"
  read -r ours theirs < <(pair "$bin" --buscar aguja --tabla HELP -- env LC_ALL=C grep -ci aguja HELP.DBT)
  row "generated, \"aguja\" / grep -ci" "$n" "$ours" "$theirs"
  rm -f HELP.*
done
