#!/bin/bash
# The video demo room in a real window under Xvfb: before the click the clip's frame is
# empty room; after the click a decoded frame of the lantern clip fills it. The shots are
# kept in the build folder's e2e-shots/ for a look.
. "$(dirname "$0")/common.bash"
game=$1
runner="$(dirname "$game")/e2e_scene_room_driver"
[ -x "$runner" ] || fail "no room driver beside $game"
shots="$(dirname "$game")/e2e-shots"
mkdir -p "$shots"

start_display 1360x768
cat > "$work/video.script" << SCRIPT
wait 10
pause $work/before
click 680 596
wait 30
pause $work/playing
SCRIPT
write_settings 0 0
(cd "$(dirname "$game")" && XDG_DATA_HOME="$data" exec "$runner" rooms/video.xml "$work/video.script") \
    > "$work/stdout.txt" 2>&1 &
app=$!

paused_at() { grep -q "^paused $work/$1" "$work/stdout.txt"; }
# The clip's frame in the room: canvas 520,200 320 x 224 in the game's 800 x 600 window in
# the middle of the screen, which shows the canvas from x 168 at 0.78.
frame_shot() { import -window root -crop 250x175+552+240 +repage "$1" 2> /dev/null; }
wait_until "the room" paused_at before
wait_until "a drawn window" frame_shot "$shots/video-frame-before.png"
touch "$work/before"
wait_until "the clip playing" paused_at playing
frame_shot "$shots/video-frame.png"
import -window root "$shots/video.png"
touch "$work/playing"

changed=$("$convert" "$shots/video-frame-before.png" "$shots/video-frame.png" -compose difference -composite \
    -threshold 8% -format '%[fx:mean*w*h]' info:)
echo "pixels of the clip's frame that changed: $changed"
[ "${changed%.*}" -gt 15000 ] || fail "no decoded frame shows in the clip's place"
wait "$app" || fail "the room driver failed"
app=
