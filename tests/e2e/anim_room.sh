#!/bin/bash
# The animation demo room in a real window under Xvfb: two screenshots half a second
# apart show the walking beetle at two places and frames. The shots are kept
# in the build folder's e2e-shots/ for a look.
. "$(dirname "$0")/common.bash"
game=$1
# In the frame check (render/FrameCheck.h) as well, in the 800 x 600 window (the canvas
# scaled): a frame that differs from its plain redraw, or a window picture that is not the
# canvas plainly scaled, ends the driver with a failure, both pictures kept in e2e-shots/.
export KM_FRAME_CHECK="$(dirname "$game")/e2e-shots"
start_room anim << SCRIPT
wait 250
pause $work/first
wait 30
pause $work/second
SCRIPT

# The beetle's lane: the grass below the gems, where only the beetle moves (the game's
# 800 x 600 window in the middle of the screen shows the canvas at 0.78).
lane_shot() { import -window root -crop 1360x90+0+560 +repage "$1" 2> /dev/null; }
# 250 frames, each drawn twice for the frame check, in the sanitizer build: alone about 20 s,
# beside the other desktop tests on a loaded machine once more than 120 s. The driver
# ending still fails the wait at once; only a hang waits the longer bound out.
E2E_WAIT=$((E2E_WAIT * 3)) wait_until "the first pause" paused_at first
wait_until "a drawn window" lane_shot "$shots/anim-lane-1.png"
import -window root "$shots/anim-1.png"
touch "$work/first"
wait_until "the second pause" paused_at second
lane_shot "$shots/anim-lane-2.png"
import -window root "$shots/anim-2.png"
touch "$work/second"

changed=$(changed_pixels "$shots/anim-lane-1.png" "$shots/anim-lane-2.png" 8%)
echo "pixels that changed in the beetle's lane: $changed"
[ "${changed%.*}" -gt 200 ] || fail "the beetle did not move between the two screenshots"
finish_room
grep "^frame check: " "$work/stdout.txt"
grep -q "^frame check: passed: " "$work/stdout.txt" || fail "the frame check did not pass"
