#!/bin/bash
# The dials demo room in the 800 x 600 window of a 1360 x 768 desktop (the 4:3 crop): the
# lock's three dice spinners draw through their clip rectangles, which must move with the
# crop, so each die shows in its place as it does full screen. The shot is kept in the
# build folder's e2e-shots/dials-window.png.
. "$(dirname "$0")/common.bash"
game=$1
start_room dials < <(printf 'wait 30\npause %s\n' "$work/shot")
wait_until "the pause" paused_at shot
wait_until "the game window" read_geometry
[ "$WIDTH" = 800 ] && [ "$HEIGHT" = 600 ] || fail "the window is ${WIDTH}x$HEIGHT, not 800x600"
import -window root "$work/shot.png" || fail "no screenshot"
save_window "$shots/dials-window.png"
touch "$work/shot"

# Each die: a 64 x 64 spinner at canvas (x, 120); in the window at ((x - 168) * 800/1024,
# 120 * 600/768), 50 x 50. Its light face must be there.
for x in 520 624 728; do
    wx=$(((x - 168) * 800 / 1024)) wy=$((120 * 600 / 768))
    light=$(count_in 50 50 "$wx" "$wy" 'max(r, max(g, b)) > 0.7' "$shots/dials-window.png")
    echo "die at canvas x $x: $light light pixels"
    [ "$light" -gt 200 ] || fail "the die at canvas x $x does not show in the window"
done
finish_room
echo "dials room in the 800x600 window: the three dice show: ok"
