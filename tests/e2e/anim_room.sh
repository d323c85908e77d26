#!/bin/bash
# The animation demo room in a real window under Xvfb: two screenshots half a second
# apart show the walking beetle at two places and frames. The shots are kept
# in the build folder's e2e-shots/ for a look.
. "$(dirname "$0")/common.bash"
game=$1
runner="$(dirname "$game")/e2e_scene_room_driver"
[ -x "$runner" ] || fail "no room driver beside $game"
shots="$(dirname "$game")/e2e-shots"
mkdir -p "$shots"

start_display 1360x768
cat > "$work/anim.script" << SCRIPT
wait 250
pause $work/first
wait 30
pause $work/second
SCRIPT
write_settings 0 0
# In the frame check (render/FrameCheck.h) as well: a frame that differs from its plain
# redraw ends the driver with a failure, both pictures kept in e2e-shots/.
(cd "$(dirname "$game")" && XDG_DATA_HOME="$data" KM_FRAME_CHECK="$shots" exec "$runner" rooms/anim.xml "$work/anim.script") \
    > "$work/stdout.txt" 2>&1 &
app=$!

paused_at() { grep -q "^paused $work/$1" "$work/stdout.txt"; }
# The beetle's lane: the grass below the gems, where only the beetle moves (the game's
# 800 x 600 window in the middle of the screen shows the canvas at 0.78).
lane_shot() { import -window root -crop 1360x90+0+560 +repage "$1" 2> /dev/null; }
wait_until "the first pause" paused_at first
wait_until "a drawn window" lane_shot "$shots/anim-lane-1.png"
import -window root "$shots/anim-1.png"
touch "$work/first"
wait_until "the second pause" paused_at second
lane_shot "$shots/anim-lane-2.png"
import -window root "$shots/anim-2.png"
touch "$work/second"

changed=$("$convert" "$shots/anim-lane-1.png" "$shots/anim-lane-2.png" -compose difference -composite \
    -threshold 8% -format '%[fx:mean*w*h]' info:)
echo "pixels that changed in the beetle's lane: $changed"
[ "${changed%.*}" -gt 200 ] || fail "the beetle did not move between the two screenshots"
wait "$app" || fail "the room driver failed"
app=
