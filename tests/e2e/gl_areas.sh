#!/usr/bin/env bash
# On OpenGL over Mesa's software rasteriser only the changed places of the canvas are drawn
# into the window's back buffer and copied to the window: at the canvas's own size, scaled
# down to the 4:3 window and scaled up, the window then shows exactly what a whole present
# shows (e2e_gl_areas_driver reads it back from the X server).
source "$(dirname "$0")/common.bash"
start_display 1360x768
driver="$(dirname "$1")/e2e_gl_areas_driver"
for sizes in "1360 768 1360 768" "1024 768 800 600" "1024 768 1360 768"; do
    echo "canvas and window: $sizes"
    # shellcheck disable=SC2086
    "$driver" $sizes > "$work/stdout.txt" 2>&1 || fail "the window differs from a whole present ($sizes)"
    cat "$work/stdout.txt"
done
