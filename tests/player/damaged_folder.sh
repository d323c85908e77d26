#!/usr/bin/env bash
# Scripted play goes on through a damaged folder: with one bit of the settings and of the
# player's profile flipped, the player confirms the damaged-file notice as a player would
# and plays a level; the player list comes back from the settings' last good copy, and the
# player's progress from the profile, its flipped bit put back.
set -u
source "$(dirname "$0")/common.bash"
home="$data/user"
user="$home/Orvane Games/KelvaraMahjong"
play "$trace" --stage 0 --level 0 --frame-ms 48 --finish-after 3 --user-dir "$home" --name Anna || exit 1
[ -f "$user/settings.dat.good" ] || fail "no last good copy of the settings" "$trace"
play "$trace" --report --user-dir "$home" || exit 1
before=$(grep '^report result ' "$trace")
[ -n "$before" ] || fail "no level result to keep" "$trace"
for file in settings.dat user1; do
    byte=$(od -An -j 6 -N 1 -tu1 "$user/$file" | tr -d ' ')
    printf "$(printf '\\%03o' $(( byte ^ 0x20 )))" | dd of="$user/$file" bs=1 seek=6 conv=notrunc status=none
done
play "$trace" --stage 0 --level 1 --frame-ms 48 --finish-after 3 --user-dir "$home" || exit 1
grep -qx "damaged file notice: ok" "$trace" || fail "the damaged-file notice was not answered" "$trace"
grep -q "^name window" "$trace" && fail "the player list was lost" "$trace"
grep -q "^player Anna " "$trace" || fail "Anna is not the player" "$trace"
grep -q "^level ended won=1" "$trace" || fail "no level was played" "$trace"
[ -f "$user/settings.dat.damaged" ] && [ -f "$user/user1.damaged" ] || fail "the damaged files were not kept aside" "$trace"
play "$trace" --report --user-dir "$home" || exit 1
grep -qx "report players=1 current=0 name=Anna" "$trace" || fail "the players after the run" "$trace"
# The first level's result came back with the profile and the second one's joined it.
grep -qxF "$before" "$trace" || fail "the result played before the damage was lost" "$trace"
grep -q '^report result index=1 ' "$trace" || fail "the level played after the damage was not kept" "$trace"
echo "scripted play goes through a damaged folder: ok"
