#!/bin/bash
# The damage count reads every profile against the game's lists (stages.xml, rewards.xml,
# settings.xml under assets/ in the build folder): without them no profile reads as saved.
# Started elsewhere it says which lists are missing and exits 2 with nothing counted; from
# the build folder it counts the same profile.
# Usage: profile_damage_lists.sh PLAYER PROFILE_DAMAGE
set -u
player=$1
tool=$2
build=$(dirname "$tool")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
failures=0

# A real profile: a player named and a level begun (the run ends at its frame limit).
(cd "$build" && "$player" --frames 300 --user-dir "$work/user" --name Ada > "$work/play.txt" 2>&1)
[ -s "$work/user/Orvane Games/KelvaraMahjong/user1" ] ||
    { echo "FAIL: the headless player left no profile"; grep -v '^INFO' "$work/play.txt" | tail -20; exit 1; }

mkdir "$work/elsewhere"
(cd "$work/elsewhere" && "$tool" --user-dir "$work/user" --kinds bit > "$work/out.txt" 2> "$work/err.txt")
rc=$?
[ "$rc" -eq 2 ] || { echo "FAIL: outside the build folder it ended with $rc, not 2"; failures=$((failures + 1)); }
for list in stages.xml rewards.xml settings.xml; do
    grep -q "^  assets/$list missing" "$work/err.txt" ||
        { echo "FAIL: it did not say that $list is missing"; failures=$((failures + 1)); }
done
grep -q "changes:" "$work/out.txt" && { echo "FAIL: it counted without the lists"; failures=$((failures + 1)); }

(cd "$build" && "$tool" --user-dir "$work/user" --kinds bit > "$work/counted.txt" 2> /dev/null)
rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: in the build folder it ended with $rc"; failures=$((failures + 1)); }
[ "$(grep -c "^one flipped bit .* changes:" "$work/counted.txt")" -eq 2 ] ||
    { echo "FAIL: in the build folder it did not count with and without the copy"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
    echo "--- outside the build folder:"; grep -v '^INFO' "$work/err.txt"; cat "$work/out.txt"
    echo "--- in it:"; cat "$work/counted.txt"
    exit 1
fi
echo "km-profile-damage: refuses to count without the game's lists, counts with them: ok"
