#!/usr/bin/env bash
# What a start prints on the terminal. A normal start, from an empty data folder on a
# display, prints nothing on standard error or standard output: the log's lines are in
# log.txt alone. A start on one of SDL's drivers that open no display ("dummy",
# "offscreen", which the tests ask for) runs unseen, holding the user folder: it says so in
# one line on standard error, with the driver asked for, and nothing else; the log says it
# too. (A start that cannot go on, and a log without its file, are start_failures.sh's and
# unwritable_folder.sh's.)
source "$(dirname "$0")/common.bash"
game="$1"

# run_start CASE ENV...: the game started from an empty data folder with that environment,
# until it shows its main menu, then asked to quit; its standard output and error are kept
# as $work/CASE.out and $work/CASE.err.
run_start() {
    local case=$1
    shift
    rm -rf "$data"
    mkdir -p "$user"
    env XDG_DATA_HOME="$data" "$@" "$game" > "$work/$case.out" 2> "$work/$case.err" &
    app=$!
    wait_until "$case: the main menu" log_has "show main menu"
    quit_game
    echo "--- $case: standard output $(wc -l < "$work/$case.out") lines, standard error:"
    cat "$work/$case.err"
}

start_display 1360x768 wm
run_start display
[ -s "$work/display.err" ] && fail "a start on a display printed on standard error: $(head -5 "$work/display.err")"
[ -s "$work/display.out" ] && fail "a start on a display printed on standard output: $(head -5 "$work/display.out")"
grep -q "^load settings complete" "$user/log.txt" || fail "the log's file lacks its lines"

for driver in dummy offscreen; do
    run_start "$driver" SDL_VIDEODRIVER="$driver"
    expected="Kelvara Mahjong: no window: SDL_VIDEODRIVER=\"$driver\" chose SDL's video driver \"$driver\", which opens no display (it is meant for tests); the game runs unseen, holding its player folder, until it is ended"
    [ "$(cat "$work/$driver.err")" = "$expected" ] || fail "$driver: standard error is not the one line: $expected"
    [ -s "$work/$driver.out" ] && fail "$driver: a start printed on standard output: $(head -5 "$work/$driver.out")"
    log_has "no window: SDL_VIDEODRIVER=\"$driver\"" || fail "$driver: the log does not say the start has no window"
done
echo "a start on a display prints nothing; one without a window says so in one line: ok"
