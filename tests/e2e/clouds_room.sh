#!/bin/bash
# The logic demo room in a real window under Xvfb: a series of screenshots one second
# apart shows the two cloud layers drifting over the night sky. The shots are kept in the
# build folder's e2e-shots/ (clouds-1.png ...) for a look: the layers must cover the sky
# from edge to edge in every shot, with no gap where a layer wraps.
. "$(dirname "$0")/common.bash"
game=$1
start_room logic < <(
    echo "wait 60"
    for i in 1 2 3 4; do
        echo "pause $work/shot$i"
        echo "wait 60"
    done
)

shot() { import -window root "$1" 2> /dev/null; }
for i in 1 2 3 4; do
    wait_until "pause $i" paused_at "shot$i"
    wait_until "a drawn window" shot "$shots/clouds-$i.png"
    touch "$work/shot$i"
done

# The upper half of the screen holds the sky and the clouds; the lower half stands still
# but for the waterfall.
for i in 1 2 3; do
    changed=$(changed_pixels "$shots/clouds-$i.png" "$shots/clouds-$((i + 1)).png" 4% 1360x300+0+0)
    echo "pixels of the sky that changed between shots $i and $((i + 1)): $changed"
    [ "${changed%.*}" -gt 500 ] || fail "the clouds did not move between shots $i and $((i + 1))"
done
finish_room
