#!/usr/bin/env bash
# The scripted run through the board's menus (tests/e2e/board_menus_driver.cpp), headless:
# game menu, tileset, options with the music slider, help pages, replay, quit to the main
# menu. The driver checks every step itself; this prints its lines and passes on its code.
set -u
driver="$(dirname "$1")/e2e_board_menus_driver"
SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null "$driver"
