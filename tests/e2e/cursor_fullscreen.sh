#!/usr/bin/env bash
# Fullscreen under a window manager that honours it, on a 1360 x 768 desktop: the window
# covers the screen and the custom arrow lands on the pointer.
source "$(dirname "$0")/common.bash"
start_display 1360x768 wm
write_settings 1 1
start_game "$1"
wait_until "the window to cover the screen" window_is 1360 768 0 0
check_cursor_on_pointer 100
quit_game
[ "$(saved_fullscreen)" = 1 ] || fail "the saved settings are not fullscreen"
echo "fullscreen: the arrow is on the pointer: ok"
