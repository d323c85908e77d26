#!/usr/bin/env bash
# Windowed on a 1360 x 768 desktop, the game's window is 800 x 600 and shows the middle
# 1024 canvas columns (the 4:3 crop); the custom arrow it draws lands on the pointer.
source "$(dirname "$0")/common.bash"
start_display 1360x768
write_settings 0 1
start_game "$1"
wait_until "an 800x600 window in the middle of the screen" window_is 800 600 280 84
check_cursor_on_pointer 78
quit_game
echo "windowed 800x600 with the 4:3 crop: the arrow is on the pointer: ok"
