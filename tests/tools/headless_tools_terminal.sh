#!/bin/bash
# The programs that start the game's application beside the game and end by themselves
# (the headless player, the board benchmark) run on SDL's "dummy" driver on purpose: the
# game's line that it runs unseen until it is ended is not for them, on their terminal nor
# in the log they print as their trace.
# Usage: headless_tools_terminal.sh PLAYER BOARD_BENCH
set -u
player=$1
bench=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
unseen="runs unseen, holding its player folder"

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    "$player" --report --user-dir "$work/player" > "$work/player.out" 2> "$work/player.err" ||
    { echo "FAIL: km-player --report ended with $?"; tail -20 "$work/player.out" "$work/player.err"; exit 1; }
if grep -q "$unseen" "$work/player.err" "$work/player.out"; then
    echo "FAIL: km-player printed: $(grep -h "$unseen" "$work/player.err" "$work/player.out")"
    failures=$((failures + 1))
fi
grep -q "^load settings complete" "$work/player/Orvane Games/KelvaraMahjong/log.txt" ||
    { echo "FAIL: km-player's log lacks its lines"; failures=$((failures + 1)); }
grep -q "$unseen" "$work/player/Orvane Games/KelvaraMahjong/log.txt" &&
    { echo "FAIL: km-player's log says the game runs unseen"; failures=$((failures + 1)); }

"$bench" --frames 1 > "$work/bench.out" 2> "$work/bench.err" ||
    { echo "FAIL: km-board-bench --frames 1 ended with $?"; tail -20 "$work/bench.out" "$work/bench.err"; exit 1; }
if grep -q "$unseen" "$work/bench.err" "$work/bench.out"; then
    echo "FAIL: km-board-bench printed: $(grep -h "$unseen" "$work/bench.err" "$work/bench.out")"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "headless tools: no line of an unseen game on their terminal: ok"
