#!/usr/bin/env bash
# Kills the headless player at random moments of play and of level ends, hundreds of times
# on one user folder, and checks after each kill that the game loads everything older than
# the level in play, and every level's result once its completion caption showed
# (tools/player/KillTest.cpp). Levels are played through by the player. Builds the player
# optimised in build/ first (as tools/play.sh builds the game); -a uses the checked build
# in build-tests/ (AddressSanitizer and UBSan) instead, several times slower.
#
#   tools/kill-test.sh [-n KILLS] [-s SEED] [-d USER_DIR] [-r] [-p] [-a] [-j JOBS]
#     -n  kills (default 200)
#     -s  seed of the random moments (default: from the clock; printed)
#     -d  keep the user folder there (default: a temporary one, removed)
#     -r  start each run on a player list that must be read back from a damaged file, and
#         kill it right after that or within its first seconds
#     -p  start each run on the player's profile with a byte changed, taken away, or a
#         symbolic link out of the folder in its place (its copy whole), and kill it right
#         after the game read the copy or within its first seconds
#     -j  compilers at once for the build (default: one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."
kills=200
build=build
jobs=()
args=()
while getopts "n:s:d:rpaj:h" opt; do
    case $opt in
        n) kills=$OPTARG ;;
        s) args+=(--seed "$OPTARG") ;;
        d) args+=(--user-dir "$OPTARG") ;;
        r) args+=(--after-recovery) ;;
        p) args+=(--damaged-profile) ;;
        a) build=build-tests ;;
        j) jobs=(-j "$OPTARG") ;;
        *) sed -n '2,18p' "$0"; exit 2 ;;
    esac
done
tools/build-player-tools.sh "${jobs[@]}" "$build" km-player km-kill-test demo_assets
exec "$build/km-kill-test" --kills "$kills" "${args[@]}"
