#!/usr/bin/env bash
# Choices of --then past the map: Next on the first stage's last level opens the map, where
# no level follows. The run ends there at once, failed for the choice it could not make,
# instead of waiting on the map until its frames run out.
set -u
source "$(dirname "$0")/common.bash"
# Its frames would take the better part of an hour on the map: the run must end well before.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null timeout 600 "$PLAYER" --stage 0 --level 13 \
    --frame-ms 48 --finish-after 3 --user-dir "$data/user" --then next,next --frames 200000 > "$trace" 2>&1
rc=$?
[ "$rc" -ne 124 ] || fail "the run went on on the map until it was stopped after 600 s" "$trace"
[ "$rc" -eq 1 ] || fail "the run ended with $rc, not 1 for the choice it could not make" "$trace"
grep -q "^level ended won=1" "$trace" || fail "the level was not won" "$trace"
grep -qx "map shown stage=0" "$trace" || fail "the run did not end where the map opened" "$trace"
grep -q "^finished after .* choices=1/2$" "$trace" || fail "the run did not say one choice of two was made" "$trace"
echo "choices past the map end the run there: ok"
