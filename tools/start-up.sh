#!/usr/bin/env bash
# Start-up as a machine without a GPU gets it, side by side: the renderer the game chooses
# itself ("default") and SDL's software renderer asked for in SDL_RENDER_DRIVER. Each run
# starts the game in a private virtual X display in the 800 x 600 window and takes the
# time from the start of the process to its window shown on the screen, and the peak
# memory (VmHWM) of the main menu left idle for 5 s; the table holds the medians.
# Usage: tools/start-up.sh [GAME_BINARY] [RUNS]   (default build/kelvara-mahjong, an
# optimised build from tools/play.sh, and 5 runs).
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --one ]; then
    # --one PROGRAM RENDERER: one measurement, printed as "window_ms peak_kib".
    source "$root/tests/e2e/common.bash"
    unset ALSOFT_DRIVERS  # the sound system as a player's machine without a sound device runs it
    start_display 1360x768
    write_settings 0 1
    if [ "$3" = default ]; then unset SDL_RENDER_DRIVER; else export SDL_RENDER_DRIVER="$3"; fi
    started=$(date +%s%N)
    XDG_DATA_HOME="$data" "$2" > "$work/stdout.txt" 2>&1 &
    app=$!
    # Polled without a pause: the figure is the time to the first look that finds it.
    deadline=$((SECONDS + E2E_WAIT))
    until xdotool search --onlyvisible --name '^Kelvara Mahjong$' > /dev/null 2>&1; do
        kill -0 "$app" 2> /dev/null || fail "the game ended before its window showed"
        [ "$SECONDS" -ge "$deadline" ] && fail "no window after ${E2E_WAIT} s"
    done
    shown=$((($(date +%s%N) - started) / 1000000))
    wait_until "the main menu" log_has "run mainmenu window"
    sleep 5  # the measured idle interval itself
    peak=$(awk '/^VmHWM/ {print $2}' "/proc/$app/status")
    quit_game
    echo "$shown $peak"
    exit 0
fi
game="$(realpath "${1:-$root/build/kelvara-mahjong}")"
runs=${2:-5}
[ -x "$game" ] || { echo "no game binary at $game"; exit 1; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '%-9s %-24s %-24s\n' renderer "window shown, ms" "peak memory, MiB"
declare -A shown peak
# The two renderers take turns, so that a change in the machine's load falls on both.
for ((i = 0; i < runs; i++)); do
    for renderer in default software; do
        read -r s p <<< "$("$0" --one "$game" "$renderer" | tail -1)"
        [[ "$s" =~ ^[0-9]+$ ]] || { echo "run $i on $renderer failed"; exit 1; }
        shown[$renderer]+="$s " peak[$renderer]+="$p "
    done
done
for renderer in default software; do
    s=$(tr ' ' '\n' <<< "${shown[$renderer]}" | grep . | median)
    p=$(tr ' ' '\n' <<< "${peak[$renderer]}" | grep . | median)
    printf '%-9s %-24s %-24s\n' "$renderer" "$s (${shown[$renderer]% })" "$(awk -v k="$p" 'BEGIN { printf "%.1f", k / 1024 }')"
done
