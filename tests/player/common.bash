# Shared by the player scripts: runs the headless player and keeps its trace. Sourced with
# the player's path as the script's first argument; gives PLAYER, a scratch folder $data
# removed on exit, and $trace in it for the scripts that keep one trace.
# The scripts play their levels in frames of 48 ms of game time (--frame-ms 48: three of the
# game's 16 ms steps to a frame, as a slow machine draws them and the kill test plays), the
# same states in a third of the frames; the player's frames follow one another without a
# rest (--paced only where a copy of the game must stand idle a while).
PLAYER="$1"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
trace="$data/trace.txt"

# play TRACE ARGS...: runs km-player with the arguments, its output into TRACE; fails with
# the trace's tail when the player does not end with 0.
play() {
    local trace="$1"
    shift
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$PLAYER" "$@" > "$trace" 2>&1
    local rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "km-player $* ended with $rc"
        grep -v '^INFO\|pair removed' "$trace" | tail -40
        return 1
    fi
}

# fail MESSAGE TRACE: reports a failed check with the trace's lines that matter.
fail() {
    echo "FAILED: $1"
    grep -v '^INFO\|pair removed' "$2" | tail -60
    exit 1
}
