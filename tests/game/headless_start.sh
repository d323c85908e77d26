#!/usr/bin/env bash
# Starts the game headless, asks it to quit with SIGTERM (SDL turns that into a quit
# event) and checks the exit code and the start-up lines of this run's log.
set -u
game="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$data"
"$game" > "$data/stdout.txt" 2>&1 &
pid=$!
sleep "${KM_RUN_SECONDS:-3}"
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
    echo "the game did not quit after SIGTERM"; kill -9 "$pid"; exit 1
fi
wait "$pid"
rc=$?
log="$data/Orvane Games/KelvaraMahjong/log.txt"
if [ "$rc" -ne 0 ]; then echo "exit code $rc"; cat "$data/stdout.txt"; exit 1; fi
[ -f "$log" ] || { echo "no log.txt in the user folder"; exit 1; }
expected=("int start" "load ui/interface.xml complete" "load settings complete" "load stages complete"
          "load fonts complete" "load sounds complete" "load settings complete" "load userinfo complete"
          "InitGameToSettings complete" "load rewards complete" "load tilesets complete"
          "LayoutsInit complete" "int complete" "run mainmenu window")
line=0
for want in "${expected[@]}"; do
    found=$(tail -n +"$((line + 1))" "$log" | grep -n -x -F -m1 -- "$want" | cut -d: -f1)
    if [ -z "$found" ]; then echo "missing or out of order: '$want'"; cat "$log"; exit 1; fi
    line=$((line + found))
done
echo "headless start and quit: ok"
