#!/usr/bin/env bash
# The aid buttons clicked through the window manager's input path: the hint marks a pair
# (both tiles look different on the canvas once the marks are over them) and starts its recharge, the shuffle re-deals the faces and starts
# its own, undo puts back the pair just taken; each recharging button stays disabled for
# its recharge time (casual: 15 s and 20 s, plus the seconds a popup paused the board).
set -u
source "$(dirname "$0")/common.bash"
play "$trace" --stage 0 --level 0 --user-dir "$data/user" --frame-ms 48 --aids || exit 1
check() { grep -q "$1" "$trace" || fail "$2" "$trace"; }
check '^aids: hint button disabled=0, shuffle button disabled=0$' "the aid buttons were not enabled at the start"
check '^hint clicked: marked tiles=2 of 2 disabled=1$' "the hint did not mark both tiles of a pair or did not start its recharge"
check '^shuffle clicked: tiles=72->72 disabled=1$' "the shuffle did not start its recharge"
check '^shuffle done: faces re-dealt$' "the shuffle did not re-deal the faces"
check '^undo clicked: tiles=70->72$' "undo did not put the pair back"
check '^hint button disabled exactly while recharging: mismatches=0$' "the hint button was enabled while recharging"
check '^shuffle button disabled exactly while recharging: mismatches=0$' "the shuffle button was enabled while recharging"
awk '
/^hint button enabled after/ { h = $5 }
/^shuffle button enabled after/ { s = $5 }
END {
    if (h < 15 || h > 17) { print "FAILED: hint recharge took " h " s"; exit 1 }
    if (s < 20 || s > 22) { print "FAILED: shuffle recharge took " s " s"; exit 1 }
}' "$trace" || fail "recharge times" "$trace"
check '^level ended won=1' "the level did not end after the aids"
echo "aid buttons through the input path: ok"
