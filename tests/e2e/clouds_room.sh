#!/bin/bash
# The logic demo room in a real window under Xvfb: a series of screenshots one second
# apart shows the two cloud layers drifting over the night sky. The shots are kept in the
# build folder's e2e-shots/ (clouds-1.png ...) for a look: the layers must cover the sky
# from edge to edge in every shot, with no gap where a layer wraps.
. "$(dirname "$0")/common.bash"
game=$1
runner="$(dirname "$game")/e2e_scene_room_driver"
[ -x "$runner" ] || fail "no room driver beside $game"
shots="$(dirname "$game")/e2e-shots"
mkdir -p "$shots"

start_display 1360x768
{
    echo "wait 60"
    for i in 1 2 3 4; do
        echo "pause $work/shot$i"
        echo "wait 60"
    done
} > "$work/clouds.script"
write_settings 0 0
(cd "$(dirname "$game")" && XDG_DATA_HOME="$data" exec "$runner" rooms/logic.xml "$work/clouds.script") \
    > "$work/stdout.txt" 2>&1 &
app=$!

paused_at() { grep -q "^paused $work/$1" "$work/stdout.txt"; }
shot() { import -window root "$1" 2> /dev/null; }
for i in 1 2 3 4; do
    wait_until "pause $i" paused_at "shot$i"
    wait_until "a drawn window" shot "$shots/clouds-$i.png"
    touch "$work/shot$i"
done

# The upper half of the screen holds the sky and the clouds; the lower half stands still
# but for the waterfall.
for i in 1 2 3; do
    changed=$("$convert" "$shots/clouds-$i.png" "$shots/clouds-$((i + 1)).png" -crop 1360x300+0+0 +repage \
        -compose difference -composite -threshold 4% -format '%[fx:mean*w*h]' info:)
    echo "pixels of the sky that changed between shots $i and $((i + 1)): $changed"
    [ "${changed%.*}" -gt 500 ] || fail "the clouds did not move between shots $i and $((i + 1))"
done
wait "$app" || fail "the room driver failed"
app=
