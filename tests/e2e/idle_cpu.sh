#!/usr/bin/env bash
# The idle main menu on the software renderer, whose present does not wait for the
# display: the frame loop paces itself instead of drawing as fast as it can. The processor
# time a game gets depends on how busy the machine is, so the test does not bound it: it
# looks at the main thread's share of the 5 s spent running or ready to run. A spinning
# loop is never asleep (its share is the whole interval, however loaded the machine); a
# paced loop sleeps out most of every frame.
source "$(dirname "$0")/common.bash"
start_display 1360x768
write_settings 0 1
export SDL_RENDER_DRIVER=software
start_game "$1"
xdotool mousemove --sync $((X + 100)) $((Y + 100))
# Nanoseconds the main thread has run and has waited to run, and the wall clock.
awake() {
    local running waiting _
    read -r running waiting _ < "/proc/$app/task/$app/schedstat" || fail "no scheduler figures for the game"
    echo $((running + waiting))
}
cpu_before=$(awk '{print $14 + $15}' "/proc/$app/stat")
awake_before=$(awake)
wall_before=$(date +%s%N)
sleep 5  # the measured interval itself, not a wait for something to happen
awake_after=$(awake)
wall_after=$(date +%s%N)
cpu_after=$(awk '{print $14 + $15}' "/proc/$app/stat")
# Numbers are written and read with a decimal point whatever the locale (LC_ALL=C): awk
# follows the locale's decimal sign, and "0,22" is no share.
used=$(LC_ALL=C awk -v t="$((cpu_after - cpu_before))" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", t / hz }')
share=$(LC_ALL=C awk -v a="$((awake_after - awake_before))" -v w="$((wall_after - wall_before))" 'BEGIN { printf "%.2f", a / w }')
echo "the idle main menu used $used s of processor time in 5 s; its main thread was awake $share of the time"
quit_game
[[ "$share" =~ ^[0-9]+\.[0-9]+$ ]] || fail "no share measured"
LC_ALL=C awk -v s="$share" 'BEGIN { exit !(s < 0.9) }' || fail "the frame loop is not paced: awake $share of the time, $used s of processor time"
echo "idle main menu paced: ok"
