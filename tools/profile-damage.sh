#!/usr/bin/env bash
# Counts how a real profile loads after damage: the headless player plays two levels of the
# first stage into a fresh user folder (or -d names a folder that holds a profile already),
# then km-profile-damage loads that profile after every flipped bit, every changed byte and
# every two changed bytes that pass for a flipped bit, in three folder states: with the
# file's copy whole beside it, without a copy, and with a copy a save behind (the save
# before the last one that changed the profile, kept by the headless player's run; with -d
# only when -e names such a save). It prints per kind and state how many loads give the
# progress exactly as saved, how many the earlier save, how many keep the file aside, and
# how many give other progress. Builds the programs optimised in build/ first (as
# tools/kill-test.sh does); -a uses the checked build in build-tests/ instead, several
# times slower.
#
#   tools/profile-damage.sh [-d USER_DIR [-e EARLIER_SAVE]] [-k KINDS] [-a] [-j JOBS]
#     -d  the folder whose current player's profile is damaged (default: a fresh one)
#     -e  an earlier save of that profile, the copy a save behind (default with -d: none)
#     -k  the kinds, comma-separated: bit, byte, alias (default: all three)
#     -j  compilers at once for the build (default: one per processor)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
userDir=
earlier=
kinds=bit,byte,alias
jobs=()
while getopts "d:e:k:aj:h" opt; do
    case $opt in
        d) userDir=$(realpath "$OPTARG") ;;
        e) earlier=$(realpath "$OPTARG") ;;
        k) kinds=$OPTARG ;;
        a) build=build-tests ;;
        j) jobs=(-j "$OPTARG") ;;
        *) sed -n '2,18p' "$0"; exit 2 ;;
    esac
done
tools/build-player-tools.sh "${jobs[@]}" "$build" km-player km-profile-damage demo_assets
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
if [ -z "$userDir" ]; then
    userDir=$(mktemp -d)
    trap 'rm -rf "$userDir"' EXIT
    mkdir "$userDir/saves"
    (cd "$build" && ./km-player --stage 0 --level 0 --then next --user-dir "$userDir" --name Ada \
        --keep-saves "$userDir/saves" > "$userDir/play.txt" 2>&1) ||
        { echo "the headless player failed:"; tail -20 "$userDir/play.txt"; exit 1; }
    # The newest save that differs from the profile as the run left it.
    profile="$userDir/Orvane Games/KelvaraMahjong/user1"
    for save in $(ls -r "$userDir/saves"); do
        if ! cmp -s "$userDir/saves/$save" "$profile"; then
            earlier="$userDir/saves/$save"
            break
        fi
    done
    [ -n "$earlier" ] || { echo "the headless player's run kept no earlier save of the profile"; exit 1; }
fi
[ -n "$earlier" ] || echo "no earlier save given (-e): the copy a save behind is not counted"
cd "$build"
exec ./km-profile-damage --user-dir "$userDir" --kinds "$kinds" ${earlier:+--earlier "$earlier"}
