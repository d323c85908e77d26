#!/usr/bin/env bash
# The stages after the first stay locked until every level of the first has a result:
# finishing the first stage's last level before the others leaves the profile on the first
# stage and the map opens on it; a profile already past the first stage without it (as an
# older game left one) opens the map on the first stage too.
set -u
source "$(dirname "$0")/common.bash"
# The last level of the first stage (14 levels), played first.
play "$trace" --stage 0 --level 13 --frame-ms 48 --finish-after 3 --user-dir "$data/user" --then next || exit 1
grep -q "^level ended won=1" "$trace" || fail "the level was not won" "$trace"
grep -qx "map shown stage=0" "$trace" || fail "the map did not open on the first stage" "$trace"
play "$trace" --report --user-dir "$data/user" || exit 1
grep -qx "report progress stage=0 level=-1" "$trace" || fail "the profile left the first stage" "$trace"
# The last level of the second stage, the first stage still undone.
play "$trace" --stage 1 --level 3 --frame-ms 48 --finish-after 3 --user-dir "$data/user" --then next || exit 1
grep -qx "map shown stage=0" "$trace" || fail "the map opened on a locked stage" "$trace"
echo "the later stages stay locked until the first is done: ok"
