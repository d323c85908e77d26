#!/usr/bin/env bash
# A start that cannot show itself says so and ends. Without a display (DISPLAY unset, or
# naming a display where no X server answers, and no Wayland display), the game must not
# fall back to SDL's offscreen driver and run unseen for ever, holding the player folder:
# it ends with a non-zero status, one line on standard error that names the display and
# gives SDL's words, the same in its log, and the folder free for the next start. A
# SDL_VIDEODRIVER that names no driver SDL has is told the same way. After each, a start on
# a real display plays on the same folder, not told that a copy is already open. Without
# XDG_RUNTIME_DIR too the terminal holds the game's line alone: what the display libraries
# print as SDL tries them goes to the log.
source "$(dirname "$0")/common.bash"
game="$1"
write_settings 0 1
# No Wayland display either: an empty runtime folder of its own.
runtime="$work/runtime"
mkdir -m 700 "$runtime"

# A display number where nothing answers.
free_display() {
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        xprop -display ":$n" -root -len 0 _NET_SUPPORTED > /dev/null 2>&1 && continue
        echo ":$n"
        return 0
    done
    return 1
}
absent=$(free_display) || fail "no free display number"

# Where the system lists a graphics card, SDL's console driver could open it as a display:
# the card is hidden in a private mount namespace for these starts.
hide_cards=()
if compgen -G "/dev/dri/card*" > /dev/null; then
    unshare -rm true 2> /dev/null || { echo "SKIPPED: /dev/dri lists a card and no private mount namespace hides it"; exit 77; }
    hide_cards=(unshare -rm sh -c 'mount -t tmpfs none /dev/dri && exec "$@"' sh)
fi

# start_without CASE ENV...: the game started with that environment must end by itself;
# sets STATUS and leaves its standard error in $work/CASE.err.
start_without() {
    local case=$1
    shift
    rm -f "$user/log.txt"
    env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$runtime" XDG_DATA_HOME="$data" "$@" \
        "${hide_cards[@]}" "$game" > "$work/$case.out" 2> "$work/$case.err" &
    app=$!
    local deadline=$((SECONDS + E2E_WAIT))
    while alive "$app"; do
        [ "$SECONDS" -ge "$deadline" ] && fail "$case: the game still runs after ${E2E_WAIT} s"
        sleep 0.1
    done
    wait "$app"
    STATUS=$?
    app=
    echo "--- $case: exit status $STATUS, standard error:"
    cat "$work/$case.err"
}
# told CASE TEXT: the start's one line from the game on standard error, and its log line.
told() {
    local lines
    lines=$(grep -c '^Kelvara Mahjong: ' "$work/$1.err")
    [ "$lines" -eq 1 ] || fail "$1: $lines lines from the game on standard error, not one"
    grep -qF "Kelvara Mahjong: $2" "$work/$1.err" || fail "$1: standard error does not say \"$2\""
    grep -qF "start-up failed: $2" "$user/log.txt" || fail "$1: the log does not say \"$2\""
    ! grep -q "^run mainmenu window" "$user/log.txt" || fail "$1: the game went on to its main menu"
}
# The folder is free: a start on a real display plays.
plays_after() {
    start_display 1360x768
    rm -f "$user/log.txt"
    start_game "$game"
    quit_game
    grep -q "already running" "$work/stdout.txt" && fail "the start after $1 was told a copy is open"
    stop_process "$xvfb"
    xvfb=
    unset DISPLAY
    rm -f "$work/display"
}

start_without no-display
[ "$STATUS" -ne 0 ] || fail "no display: exit status 0"
told no-display 'cannot open a display (DISPLAY not set, WAYLAND_DISPLAY not set); SDL says: "'
plays_after "a start without a display"
# Without XDG_RUNTIME_DIR, Wayland's client library complains as SDL tries it: to the log;
# the terminal holds the game's one line and nothing else.
start_without no-runtime-folder env -u XDG_RUNTIME_DIR
[ "$STATUS" -ne 0 ] || fail "no display, no runtime folder: exit status 0"
told no-runtime-folder 'cannot open a display (DISPLAY not set, WAYLAND_DISPLAY not set); SDL says: "'
[ "$(wc -l < "$work/no-runtime-folder.err")" -eq 1 ] ||
    fail "no runtime folder: standard error holds more than the game's line"

start_without absent-display DISPLAY="$absent"
[ "$STATUS" -ne 0 ] || fail "display $absent: exit status 0"
told absent-display "cannot open a display (DISPLAY=\"$absent\", WAYLAND_DISPLAY not set); SDL says: \""
plays_after "a start on a display that does not exist"

# A driver SDL does not have, with a display that works: SDL's start fails, and says why.
start_display 1360x768
start_without bad-driver DISPLAY="$DISPLAY" SDL_VIDEODRIVER=nosuch
[ "$STATUS" -ne 0 ] || fail "SDL_VIDEODRIVER=nosuch: exit status 0"
told bad-driver 'SDL_VIDEODRIVER="nosuch" names no video driver SDL has ('
grep -qF 'SDL says: "nosuch not available"' "$work/bad-driver.err" || fail "bad driver: SDL's words are missing"
rm -f "$user/log.txt"
start_game "$game"
quit_game
echo "without a display, on a display that does not exist ($absent) and with a driver SDL lacks: told, ended, the folder free: ok"
