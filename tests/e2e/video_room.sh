#!/bin/bash
# The video demo room in a real window under Xvfb: before the click the clip's frame is
# empty room; after the click a decoded frame of the lantern clip fills it. The shots are
# kept in the build folder's e2e-shots/ for a look.
. "$(dirname "$0")/common.bash"
game=$1
start_room video << SCRIPT
wait 10
pause $work/before
click 680 596
wait 30
pause $work/playing
SCRIPT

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

changed=$(changed_pixels "$shots/video-frame-before.png" "$shots/video-frame.png" 8%)
echo "pixels of the clip's frame that changed: $changed"
[ "${changed%.*}" -gt 15000 ] || fail "no decoded frame shows in the clip's place"
finish_room
