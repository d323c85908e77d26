#!/usr/bin/env bash
# The random player's long run: the board tests' seeded random player
# (tests/board/RandomPlayerTest.cpp) over every game type for many seeds, in chunks run
# side by side. Every fault is printed with its game type and seed; the exit code is 0
# only when every chunk ran clean. The game types are the rows of the game-type table
# (mahjong/GameTypeTable.h), each played by the test that the binary's list gives its code;
# a row without one is a fault.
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
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The codes of the table's rows, and the test of each: the list names a test by its game
# type's name and says its code ("NothingPlayedBreaksTheBoard/usual  # GetParam() = usual,
# game type 0").
codes=$(sed -n 's/^[[:space:]]*KM_GAME_TYPE([[:space:]]*\(-\{0,1\}[0-9][0-9]*\)[[:space:]]*,.*/\1/p' mahjong/GameTypeTable.h)
[ -n "$codes" ] || { echo "random player: no game type in mahjong/GameTypeTable.h"; exit 1; }
"$binary" --gtest_list_tests --gtest_filter='EveryGameType/RandomPlayerTest.*' >"$out/list"
types=""
for code in $codes; do
    type=$(sed -n "s|^  NothingPlayedBreaksTheBoard/\([A-Za-z0-9_]*\)  # GetParam() = .*, game type $code\$|\1|p" "$out/list")
    if [ -z "$type" ]; then
        echo "random player: game type $code of mahjong/GameTypeTable.h has no test in $binary" \
             "(its entry in GameTypes() of tests/board/RandomPlayerTest.cpp)"
        exit 1
    fi
    types="$types $type"
done
types=${types# }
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
# Each chunk says how many level ends it saw shown as they were recorded, and how many
# pairs (and single tiles) it took and held to the rule of the game type.
ends=$(sed -n 's/.* seeds, \([0-9][0-9]*\) level ends shown as recorded$/\1/p' "$out"/*.log | awk '{ n += $1 } END { print n + 0 }')
pairs=$(sed -n 's/.*: \([0-9][0-9]*\) pairs and single tiles taken, each held to the rule .*/\1/p' "$out"/*.log |
    awk '{ n += $1 } END { print n + 0 }')
echo "random player: $seeds seeds from $first for each of: $types; $failed chunk(s) with faults;" \
     "$ends level ends shown as recorded; $pairs pairs and single tiles held to the rule; $(( $(date +%s) - start )) s"
[ "$failed" = 0 ]
