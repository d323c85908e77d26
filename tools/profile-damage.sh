#!/usr/bin/env bash
# Counts how a real profile loads after damage: the headless player plays two levels of the
# first stage into a fresh user folder (or -d names a folder that holds a profile already),
# then km-profile-damage loads that profile after every flipped bit, every changed byte and
# every two changed bytes that pass for a flipped bit, once with the file's copy whole
# beside it and once without, and prints per kind how many loads give the progress exactly
# as saved, how many keep the file aside, and how many give other progress. Builds the
# programs optimised in build/ first (as tools/kill-test.sh does); -a uses the checked
# build in build-tests/ instead, several times slower.
#
#   tools/profile-damage.sh [-d USER_DIR] [-k KINDS] [-a]
#     -d  the folder whose current player's profile is damaged (default: a fresh one)
#     -k  the kinds, comma-separated: bit, byte, alias (default: all three)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
userDir=
kinds=bit,byte,alias
while getopts "d:k:ah" opt; do
    case $opt in
        d) userDir=$OPTARG ;;
        k) kinds=$OPTARG ;;
        a) build=build-tests ;;
        *) sed -n '2,14p' "$0"; exit 2 ;;
    esac
done
tools/build-player-tools.sh "$build" km-player km-profile-damage demo_assets
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
if [ -z "$userDir" ]; then
    userDir=$(mktemp -d)
    trap 'rm -rf "$userDir"' EXIT
    (cd "$build" && ./km-player --stage 0 --level 0 --then next --user-dir "$userDir" --name Ada > "$userDir/play.txt" 2>&1) ||
        { echo "the headless player failed:"; tail -20 "$userDir/play.txt"; exit 1; }
fi
cd "$build"
exec ./km-profile-damage --user-dir "$userDir" --kinds "$kinds"
