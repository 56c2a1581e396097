#!/usr/bin/env bash
# usage: run.sh BUILD_DIR name=HEADER...
# Builds each probe target layer_probe_<name>: with no HEADER it must build;
# with one it must fail, and only because HEADER is not found.
set -uo pipefail
build=$1
shift
status=0
for probe in "$@"; do
    name=${probe%%=*}
    header=${probe#*=}
    out=$(cmake --build "$build" --target "layer_probe_$name" 2>&1)
    rc=$?
    if [ -z "$header" ]; then
        if [ $rc -ne 0 ]; then
            echo "FAIL $name: should build"; echo "$out" | tail -n 20; status=1
        else
            echo "ok   $name builds"
        fi
    elif [ $rc -eq 0 ]; then
        echo "FAIL $name: built, though it includes $header from a lower layer"; status=1
    elif ! grep -q "fatal error: $header: No such file or directory" <<<"$out"; then
        echo "FAIL $name: failed, but not on $header"; echo "$out" | tail -n 20; status=1
    elif [ "$(grep -c 'error:' <<<"$out")" -ne 1 ]; then
        echo "FAIL $name: more errors than the missing $header"; echo "$out" | tail -n 20; status=1
    else
        echo "ok   $name refused: $header"
    fi
done
exit $status
