#!/bin/bash
# The dials demo room in the 800 x 600 window of a 1360 x 768 desktop (the 4:3 crop): the
# lock's three dice spinners draw through their clip rectangles, which must move with the
# crop, so each die shows in its place as it does full screen. The shot is kept in the
# build folder's e2e-shots/dials-window.png.
. "$(dirname "$0")/common.bash"
game=$1
runner="$(dirname "$game")/e2e_scene_room_driver"
[ -x "$runner" ] || fail "no room driver beside $game"
shots="$(dirname "$game")/e2e-shots"
mkdir -p "$shots"

start_display 1360x768
printf 'wait 30\npause %s\n' "$work/shot" > "$work/dials.script"
write_settings 0 0
(cd "$(dirname "$game")" && XDG_DATA_HOME="$data" exec "$runner" rooms/dials.xml "$work/dials.script") \
    > "$work/stdout.txt" 2>&1 &
app=$!
wait_until "the pause" grep -q "^paused $work/shot" "$work/stdout.txt"
wait_until "the game window" read_geometry
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "the window is ${WIDTH}x$HEIGHT, not 800x600"
import -window root "$work/shot.png" || fail "no screenshot"
"$convert" "$work/shot.png" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$shots/dials-window.png"
touch "$work/shot"

# Each die: a 64 x 64 spinner at canvas (x, 120); in the window at ((x - 168) * 800/1024,
# 120 * 600/768), 50 x 50. Its light face must be there.
for x in 520 624 728; do
    wx=$(((x - 168) * 800 / 1024)) wy=$((120 * 600 / 768))
    light=$("$convert" "$shots/dials-window.png" -crop "50x50+$wx+$wy" +repage \
        -fx 'max(r, max(g, b)) > 0.7 ? 1 : 0' -format '%[fx:int(mean*w*h+0.5)]' info:)
    echo "die at canvas x $x: $light light pixels"
    [ "$light" -gt 200 ] || fail "the die at canvas x $x does not show in the window"
done
wait "$app" || fail "the room driver failed"
app=
echo "dials room in the 800x600 window: the three dice show: ok"
