#!/usr/bin/env bash
# The random player's long run (tools/random-player.sh) plays the game types of the
# game-type table: on a made-up tree whose table has a row more than today's, with a
# stand-in test binary that lists a test per row and writes down what it is asked to run,
# every row's test runs for the seeds asked; a row the binary has no test for stops the
# run. Usage: random_player_types.sh RANDOM_PLAYER_SCRIPT
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

mkdir -p "$work/tree/tools" "$work/tree/mahjong"
cp "$script" "$work/tree/tools/random-player.sh"
cat > "$work/tree/mahjong/GameTypeTable.h" <<'TABLE'
// One KM_GAME_TYPE row per game type.
#define KM_GAME_TYPES(KM_GAME_TYPE)                                                              \
    KM_GAME_TYPE(0, "GameUsual", 1, 0, 0, true, 5.0f, Layout_t, kGameUsual)                      \
    KM_GAME_TYPE(11, "GameGreatWall", 3, 2, 2, true, 5.0f, LayoutGreatWall_t, kGameGreatWall)    \
    KM_GAME_TYPE(15, "GameSameColumn", 8, 0, 0, true, 5.0f, LayoutSameColumn_t, kGameSameColumn)
TABLE
# The stand-in lists the tests named in TESTS ("name:code ...") and logs each run.
cat > "$work/binary" <<'BINARY'
#!/usr/bin/env bash
if [ "$1" = --gtest_list_tests ]; then
    echo "EveryGameType/RandomPlayerTest."
    for entry in $TESTS; do
        echo "  NothingPlayedBreaksTheBoard/${entry%%:*}  # GetParam() = ${entry%%:*}, game type ${entry#*:}"
    done
    exit 0
fi
echo "${1#--gtest_filter=EveryGameType/RandomPlayerTest.NothingPlayedBreaksTheBoard/} $KM_RANDOM_PLAYER_FIRST $KM_RANDOM_PLAYER_SEEDS" >>"$RUNS"
BINARY
chmod +x "$work/binary"

# Every row of the table played for the seeds asked, in chunks.
export RUNS="$work/runs" TESTS="usual:0 wall:11 samecolumn:15 rainbow:14"
out=$(cd "$work/tree" && TEST_BINARY="$work/binary" JOBS=2 CHUNK=5 bash tools/random-player.sh 8 3 2>&1)
rc=$?
played=$(sort "$RUNS" 2>/dev/null | tr '\n' ';')
want="samecolumn 3 5;samecolumn 8 3;usual 3 5;usual 8 3;wall 3 5;wall 8 3;"
if [ "$rc" -ne 0 ] || [ "$played" != "$want" ]; then
    fail "every row of the table is played: exit $rc, played '$played', wanted '$want'"; echo "$out"
else
    echo "ok   every row of the table is played"
fi

# A row without a test in the binary stops the run before any seed is played.
rm -f "$RUNS"
export TESTS="usual:0 wall:11"
out=$(cd "$work/tree" && TEST_BINARY="$work/binary" JOBS=2 bash tools/random-player.sh 4 2>&1)
rc=$?
if [ "$rc" -eq 0 ] || [ -e "$RUNS" ] || ! grep -q "game type 15 of mahjong/GameTypeTable.h has no test" <<<"$out"; then
    fail "a row without a test stops the run: exit $rc"; echo "$out"
else
    echo "ok   a row without a test stops the run"
fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
