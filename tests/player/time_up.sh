#!/usr/bin/env bash
# Timed play: the expert difficulty chosen in its window runs the countdown; a player who
# takes no pair runs out of time. Time up shows its caption, counts as a won level and
# rates it like a completion: the level time used up gives one star and the least score.
set -u
source "$(dirname "$0")/common.bash"
# 250 ms frames: the countdown of the usual pyramid (36 pairs x 4.5 s) in fewer frames (the
# clock still shows every second; the same states as at 16 ms, in a fifteenth of the frames).
play "$trace" --stage 0 --level 0 --user-dir "$data/user" --difficulty expert --idle --frame-ms 250 || exit 1
grep -q '^player Player preset timer=1 ' "$trace" || fail "the expert preset did not turn the timer on" "$trace"
grep -q '^pair removed' "$trace" && fail "the idle player took a pair" "$trace"
grep -q '^level cleared' "$trace" && fail "the level was cleared" "$trace"
awk '
/^caption timeisover/ { up = NR }
/^state complete/ { if (up) complete = NR }
/^level ended/ {
    split($0, f, /[ =]/)
    if (!complete) { print "FAILED: the level ended without time up"; exit 1 }
    if (f[4] != 1 || f[6] != 100 || f[10] != 1 || f[8] < 162) { print "FAILED: " $0; exit 1 }
    ended = 1
}
END { if (!ended) { print "FAILED: no level end"; exit 1 } }' "$trace" || fail "time up" "$trace"
echo "timed play ends by time up: ok"
