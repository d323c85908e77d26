#!/usr/bin/env bash
# A level played to its end and what follows it on the board screen: the level end rates
# the level (stars, score, time), saves the profile by replacing its file on disk and
# opens the level-complete popup, which counts the score and shows the stars; "next"
# plays the following level on the same host window with exactly one profile save in
# between; "replay" plays the same level again. Each change is written once: a save that
# would give the file the bytes it holds writes nothing (at the new player's name, the
# level's end and the exit alike). Five level ends without a hint or a
# shuffle grant the rewards for that, each once: the sixth grants nothing again.
set -u
source "$(dirname "$0")/common.bash"
play "$trace" --stage 0 --level 0 --user-dir "$data/user" --frame-ms 48 --then next,next,next,next,replay || exit 1

awk '
function failed(msg) { print "FAILED: " msg; bad = 1; exit 1 }
/^level started/ {
    split($0, f, /[ =]/)
    stage = f[4]; level = f[6]; host = f[10]
    if (host != 1) failed("level " level " started on another host window: " $0)
    if (choice == "next") {
        if (saves != 1) failed("choosing next saved the profile " saves " times before the level started")
        if (stage != lastStage || level != lastLevel + 1) failed("next started stage " stage " level " level)
    }
    if (choice == "replay" && (stage != lastStage || level != lastLevel)) failed("replay started stage " stage " level " level)
    choice = ""; cleared = 0; endSaves = 0; ended = 0
    starts++
}
/^level cleared/ { cleared = 1 }
/^profile saved/ {
    saves++
    if ($0 !~ /ok=1/ || $0 !~ /temp-left=0/) failed("a save that failed: " $0)
    if (match($0, /sum=[0-9a-f]+/)) sum = substr($0, RSTART + 4, RLENGTH - 4)
    if (sum != lastSum && $0 !~ /replaced=1/) failed("a changed profile that did not replace the file: " $0)
    if (sum == lastSum && $0 !~ /replaced=0/) failed("a profile written again with the same bytes: " $0)
    if (cleared && !ended) { endSaves++; if (sum != lastSum) changed = 1 }
    lastSum = sum
}
/^level ended/ {
    if (!cleared) failed("the level ended without being cleared")
    if (endSaves < 1 || !changed) failed("the level end did not change the profile file: " endSaves " saves")
    split($0, f, /[ =]/)
    won = f[4]; score = f[6]; time = f[8]; stars = f[10]
    if (won != 1 || score < 100 || stars < 1 || stars > 3 || time < 1) failed("implausible level end: " $0)
    ended = 1; changed = 0
    ends++
}
/^reward granted/ {
    if (!ended) failed("a reward outside a level end: " $0)
    if ($3 in granted) failed("reward granted twice: " $0)
    granted[$3] = ends
}
/^level complete popup/ {
    split($0, f, /[ =]/)
    shown = f[5]; gsub(/[^0-9]/, "", shown)
    if (shown != score || f[7] != stars) failed("the popup shows score " shown " stars " f[7] " for " score " and " stars)
}
/^choose/ { choice = $2; saves = 0; lastStage = stage; lastLevel = level }
END {
    if (bad) exit 1
    if (starts != 6 || ends != 6) { print "FAILED: " starts " levels started, " ends " ended, 6 expected"; exit 1 }
    n = 0; for (r in granted) { n++; if (granted[r] != 5) { print "FAILED: reward " r " granted at level end " granted[r] ", not the fifth"; exit 1 } }
    if (n < 2) { print "FAILED: " n " rewards granted, the no-hint and no-shuffle rewards expected"; exit 1 }
}' "$trace" || fail "level flow" "$trace"

profile="$data/user/Orvane Games/KelvaraMahjong/user1"
[ -s "$profile" ] || fail "no profile file at $profile" "$trace"
ls "$data/user/Orvane Games/KelvaraMahjong/" | grep -q '\.tmp$' && fail "a temporary file was left" "$trace"
echo "level end, next level and replay: ok"
