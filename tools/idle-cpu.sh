#!/usr/bin/env bash
# Prints one table of the processor time (all threads, user + system) that the game uses in
# 5 s while nobody touches it: the main menu, and a board waiting for the player, on the
# renderer the game chooses itself ("default": under Xvfb, as on a machine without a GPU,
# that is SDL's software renderer, OpenGL running on Mesa's software rasteriser), on SDL's
# OpenGL renderer asked for in SDL_RENDER_DRIVER, and on SDL's software renderer, in the
# 800 x 600 window and full screen at 1360 x 768, each in a private virtual X display.
# Usage: tools/idle-cpu.sh [GAME_BINARY]   (default build-bench/kelvara-mahjong: the
# optimised build with the tests that the benchmarks use, since the board is measured with
# e2e_idle_board_driver beside the game and only a build with the tests has it:
# cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release
# cmake --build build-bench --target kelvara-mahjong e2e_idle_board_driver
# Given a game without the driver, as tools/play.sh's build/kelvara-mahjong, it measures
# the main menu alone and says so.)
# KM_IDLE_SETTLE=SECONDS waits that long after the screen is ready before the 5 s start, so
# the steady state is measured without the opening fades (the first-start name question's
# shadow and text, a board's deal): KM_IDLE_SETTLE=6 tools/idle-cpu.sh
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --one ]; then
    # --one PROGRAM RENDERER FULLSCREEN SCREEN: one measurement, printed as "cpu peak_kib".
    source "$root/tests/e2e/common.bash"
    unset ALSOFT_DRIVERS  # the sound system as a player's machine without a sound device runs it
    if [ "$4" = 1 ]; then start_display 1360x768 wm; else start_display 1360x768; fi
    write_settings "$4" 1
    if [ "$3" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER="$3"; fi
    start_game "$2"
    if [ "$4" = 1 ]; then wait_until "the window to cover the screen" window_is 1360 768 0 0; fi
    if [ "$5" = board ]; then wait_until "the board to wait for the player" grep -q "^board waiting" "$work/stdout.txt"; fi
    xdotool mousemove --sync $((X + 100)) $((Y + 100))
    # The opening fades left to run out, when asked: a span of wall time, not a wait for a state.
    if [ -n "${KM_IDLE_SETTLE:-}" ]; then sleep "$KM_IDLE_SETTLE"; fi
    used=$(cpu_seconds_over 5)
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$app/status")
    quit_game
    echo "$used $peak"
    exit 0
fi
game="$(realpath "${1:-$root/build-bench/kelvara-mahjong}")"
[ -x "$game" ] || { echo "no game binary at $game"; exit 1; }
board="$(dirname "$game")/e2e_idle_board_driver"
[ -x "$board" ] || echo "no e2e_idle_board_driver beside the game (a build without the tests): the main menu alone"
echo "machine load (1, 5, 15 min) at the start: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
printf '%-9s %-22s %-10s %-16s %s\n' renderer window screen "cpu s in 5 s" "peak memory"
for renderer in default opengl software; do
    for fullscreen in 0 1; do
        mode="800 x 600 window"
        [ "$fullscreen" = 1 ] && mode="full screen 1360 x 768"
        read -r used peak <<< "$("$0" --one "$game" "$renderer" "$fullscreen" menu | tail -1)"
        printf '%-9s %-22s %-10s %-16s %s\n' "$renderer" "$mode" "main menu" "$used" "$((peak / 1024)) MiB"
        if [ -x "$board" ]; then
            read -r used peak <<< "$("$0" --one "$board" "$renderer" "$fullscreen" board | tail -1)"
            printf '%-9s %-22s %-10s %-16s %s\n' "$renderer" "$mode" "board" "$used" "$((peak / 1024)) MiB"
        fi
    done
done
[ -n "${KM_IDLE_SETTLE:-}" ] && echo "measured from ${KM_IDLE_SETTLE} s after the screen was ready (KM_IDLE_SETTLE)"
echo "machine load (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
