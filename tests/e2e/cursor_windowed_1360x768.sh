#!/usr/bin/env bash
# Windowed on a 1920 x 1080 desktop that also lists a 1360 x 768 mode, the game's window is
# 1360 x 768 and shows the canvas at its own size; the custom arrow lands on the pointer.
# The X server offers only its screen size, so a driver hands the game that mode list.
source "$(dirname "$0")/common.bash"
start_display 1920x1080
write_settings 0 1
start_game "$(dirname "$1")/e2e_listed_mode_driver"
wait_until "a 1360x768 window in the middle of the screen" window_is 1360 768 280 156
check_cursor_on_pointer 100
quit_game
echo "windowed 1360x768: the arrow is on the pointer: ok"
