#!/usr/bin/env bash
# The random player's long run: the board tests' seeded random player
# (tests/board/RandomPlayerTest.cpp) over every game type for many seeds, in chunks run
# side by side. Every fault is printed with its game type and seed; the exit code is 0
# only when every chunk ran clean.
#
#   tools/random-player.sh [SEEDS] [FIRST]
#
# SEEDS per game type (10000 unless given), from seed FIRST (1). The test binary is built
# in build-tests/ (BUILD_DIR=... for another build of the tests; TEST_BINARY=... runs a
# copy as it stands, without building); JOBS chunks run at once (the processors, unless
# given). A fault found here is kept as a seed in the test's list.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-10000}
first=${2:-1}
build=${BUILD_DIR:-build-tests}
jobs=${JOBS:-$(nproc)}
chunk=${CHUNK:-250}
binary=${TEST_BINARY:-}
if [ -z "$binary" ]; then
    cmake --build "$build" --target test_board >/dev/null
    binary="$build/tests/test_board"
fi
types="usual pairs rivers collectors solitaire wall rainbow"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
start=$(date +%s)

# One line per chunk: game type, first seed, seed count.
for type in $types; do
    for ((s = first; s < first + seeds; s += chunk)); do
        n=$((first + seeds - s < chunk ? first + seeds - s : chunk))
        echo "$type $s $n"
    done
done | xargs -P "$jobs" -L 1 bash -c '
    type=$1 s=$2 n=$3
    log="'"$out"'/$type-$s.log"
    if KM_RANDOM_PLAYER_FIRST=$s KM_RANDOM_PLAYER_SEEDS=$n "'"$binary"'" \
        --gtest_filter="EveryGameType/RandomPlayerTest.NothingPlayedBreaksTheBoard/$type" >"$log" 2>&1; then
        echo "ok $type $s..$((s + n - 1))"
    else
        echo "FAULT $type $s..$((s + n - 1)) (see below)"
    fi' _ | sort -k2,2 -k3,3n | tee "$out/summary"

failed=$(grep -c '^FAULT' "$out/summary" || true)
if [ "$failed" != 0 ]; then
    grep -h -E 'seed [0-9]+|Failure|ERROR|Sanitizer' "$out"/*.log | head -100
fi
echo "random player: $seeds seeds from $first for each of: $types; $failed chunk(s) with faults;" \
     "$(( $(date +%s) - start )) s"
[ "$failed" = 0 ]
