#!/bin/bash
# The benchmarks refuse a command line they cannot use, before starting anything: a flag
# whose value is missing (it comes last), an unknown argument, a count that is not a whole
# number of at least 1. Each must exit 2 with a usage line on standard error.
# Usage: bench_args.sh BOARD_BENCH DEAL_BENCH PICTURE_BENCH
set -u
board=$1
deal=$2
picture=$3
failures=0
check() {
    local err
    err=$("$@" 2>&1 >/dev/null)
    local rc=$?
    if [ "$rc" -ne 2 ] || ! grep -q '^usage: km-' <<<"$err"; then
        echo "FAIL: $* exited $rc with: $err"
        failures=$((failures + 1))
    else
        echo "ok: $* -> $(head -1 <<<"$err")"
    fi
}
check "$board" --frames
check "$board" --frames 10 --screenshot
check "$board" --renderer
check "$board" --frames -5
check "$board" --frames 12x
check "$board" --fast
check "$deal" --deals
check "$deal" --deals 0
check "$deal" extra
check "$picture" --rounds
check "$picture" --rounds 0
check "$picture" --file
check "$picture" --file /nowhere/missing.png
[ "$failures" -eq 0 ] || exit 1
echo "bench_args: all refused"
