#!/usr/bin/env bash
# Prints how much processor time the game's idle main menu uses in 5 s, in a private
# virtual X display (Xvfb), on the given SDL renderer (default: software, which does not
# wait for the display's refresh). Usage: tools/idle-cpu.sh [GAME_BINARY [RENDERER]]
# (GAME_BINARY defaults to build/kelvara-mahjong, an optimised build from tools/play.sh).
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "${1:-$root/build/kelvara-mahjong}")"
[ -x "$game" ] || { echo "no game binary at $game"; exit 1; }
source "$root/tests/e2e/common.bash"
unset ALSOFT_DRIVERS  # the sound system as a player's machine without a sound device runs it
start_display 1360x768
write_settings 0 1
export SDL_RENDER_DRIVER="${2:-software}"
start_game "$game"
xdotool mousemove --sync $((X + 100)) $((Y + 100))
echo "idle main menu, $SDL_RENDER_DRIVER renderer: $(cpu_seconds_over 5) s of processor time in 5 s"
quit_game
