#!/usr/bin/env bash
# The Theora decoder is not part of the game's start: started headless, with its main menu
# up, the game has not mapped libtheoradec (nor cairo, which Debian's libtheoradec brings);
# the library is opened when a video first plays (the room runner's video script and the
# video room's desktop test play one).
set -u
game="$1"
data=$(mktemp -d)
pid=
cleanup() {
    [ -n "$pid" ] && kill -KILL "$pid" 2> /dev/null
    rm -rf "$data"
}
trap cleanup EXIT
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null XDG_DATA_HOME="$data" "$game" > "$data/stdout.txt" 2>&1 &
pid=$!
log="$data/Orvane Games/KelvaraMahjong/log.txt"
for _ in $(seq 600); do
    grep -q "^show main menu" "$log" 2> /dev/null && break
    kill -0 "$pid" 2> /dev/null || { echo "the game ended before its main menu"; cat "$data/stdout.txt"; exit 1; }
    sleep 0.1
done
grep -q "^show main menu" "$log" || { echo "no main menu after 60 s"; exit 1; }
maps=$(cat "/proc/$pid/maps")
kill -TERM "$pid"
for _ in $(seq 100); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
wait "$pid" 2> /dev/null
pid=
for library in libtheoradec libcairo; do
    if grep -q "$library" <<< "$maps"; then
        echo "$library is mapped at the main menu:"
        grep "$library" <<< "$maps" | head -3
        exit 1
    fi
done
echo "the main menu up without the Theora decoder: ok"
