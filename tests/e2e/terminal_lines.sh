#!/usr/bin/env bash
# What a start prints on the terminal. A normal start, from an empty data folder on a
# display, prints nothing on standard error or standard output: the log's lines are in
# log.txt alone. So does one with the sound library's own choice of drivers (no
# ALSOFT_DRIVERS; on a machine without a sound device ALSA and the sound library complain
# as the device opens) and without XDG_RUNTIME_DIR, and one whose sound library is made to
# fail on ALSA without a card: what the libraries print goes to the log. A start on one of
# SDL's drivers that open no display ("dummy", "offscreen", which the tests ask for) runs
# unseen, holding the user folder: it says so in one line on standard error, with the
# driver asked for, and nothing else; the log says it too. (A start that cannot go on, and
# a log without its file, are start_failures.sh's and unwritable_folder.sh's.)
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

# The sound library as a player's machine runs it, and no runtime folder: quiet too.
run_start default-sound env -u ALSOFT_DRIVERS -u XDG_RUNTIME_DIR
for stream in err out; do
    [ -s "$work/default-sound.$stream" ] &&
        fail "a start with the sound library's own drivers printed: $(head -5 "$work/default-sound.$stream")"
done
# ALSA without a card (an empty configuration) fails wherever the test runs: its lines and
# the sound library's are in the log, not on the terminal.
: > "$work/no-card.conf"
run_start alsa-without-a-card ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH="$work/no-card.conf"
for stream in err out; do
    [ -s "$work/alsa-without-a-card.$stream" ] &&
        fail "a start whose sound device failed printed: $(head -5 "$work/alsa-without-a-card.$stream")"
done
log_has "said on standard error while opening the sound device: ALSA lib " ||
    fail "the log does not hold what ALSA said"
log_has "OpenAL: no sound device, playing silent" || fail "the log does not say the game plays silent"

for driver in dummy offscreen; do
    run_start "$driver" SDL_VIDEODRIVER="$driver"
    expected="Kelvara Mahjong: no window: SDL_VIDEODRIVER=\"$driver\" chose SDL's video driver \"$driver\", which opens no display (it is meant for tests); the game runs unseen, holding its player folder, until it is ended"
    [ "$(cat "$work/$driver.err")" = "$expected" ] || fail "$driver: standard error is not the one line: $expected"
    [ -s "$work/$driver.out" ] && fail "$driver: a start printed on standard output: $(head -5 "$work/$driver.out")"
    log_has "no window: SDL_VIDEODRIVER=\"$driver\"" || fail "$driver: the log does not say the start has no window"
done
echo "a start on a display prints nothing; one without a window says so in one line: ok"
