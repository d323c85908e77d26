#!/usr/bin/env bash
# Starts the game headless with no saved data, asks it to quit with SIGTERM and checks the
# exit code, the start-up lines of this run's log and the settings file it leaves.
set -u
game="$1"
source "$(dirname "$0")/common.bash"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run_game "$game" "$data" || exit 1
user="$data/Orvane Games/KelvaraMahjong"
log="$user/log.txt"
[ -f "$log" ] || { echo "no log.txt in the user folder"; exit 1; }
expected=("int start" "load ui/interface.xml complete" "load settings complete" "load stages complete"
          "load fonts complete" "load sounds complete" "load rewards complete" "load settings complete"
          "load userinfo complete" "InitGameToSettings complete" "load tilesets complete"
          "LayoutsInit complete" "int complete" "run mainmenu window")
line=0
for want in "${expected[@]}"; do
    found=$(tail -n +"$((line + 1))" "$log" | grep -n -x -F -m1 -- "$want" | cut -d: -f1)
    if [ -z "$found" ]; then echo "missing or out of order: '$want'"; cat "$log"; exit 1; fi
    line=$((line + found))
done
if grep -q -F "error load font file" "$log"; then echo "a font descriptor is missing:"; grep -F "error load font file" "$log"; exit 1; fi
# The shared UI descriptions are really there, not skipped as missing.
if grep -q -F "File not found ui/interface.xml" "$log"; then echo "ui/interface.xml did not load"; cat "$log"; exit 1; fi
# So are the application's own document, the rule presets, the stage list and the rewards.
for description in main.xml settings.xml stages.xml rewards.xml; do
    if grep -q -F "File not found $description" "$log"; then echo "$description did not load"; cat "$log"; exit 1; fi
done
# A mode change reports an error only when there is one.
if grep -q -x "ERROR: " "$log"; then echo "an empty error line"; cat "$log"; exit 1; fi
if grep -q -F "rule preset" "$log"; then echo "a rule preset is missing"; cat "$log"; exit 1; fi
settings="$user/settings.dat"
[ -f "$settings" ] || { echo "no settings.dat after shutdown"; exit 1; }
got=$(hex_of "$settings")
if [ "$got" != "$DEFAULT_SETTINGS_HEX" ]; then echo "settings.dat is $got, expected $DEFAULT_SETTINGS_HEX"; exit 1; fi
leftover=$(find "$user" -name '*.tmp')
if [ -n "$leftover" ]; then echo "temporary files left: $leftover"; exit 1; fi
echo "headless start and quit: ok"
