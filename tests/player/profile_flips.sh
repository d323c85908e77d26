#!/usr/bin/env bash
# Every profile the game saves in a run loads as it was saved after any one flipped bit: the
# headless player keeps a copy of the profile at each save through a run of levels ended at
# once with the developer keys (replays end in their first second and keep a time of 0),
# five of them without a hint or a shuffle (their rewards granted), and a level played a
# few pairs on and left for the main menu; then each one-bit flip of every file it saved
# is read as a start reads a damaged profile (in memory, a few of each from files:
# tools/player/ProfileFlips.h).
set -u
source "$(dirname "$0")/common.bash"
saves="$data/saves"
mkdir -p "$saves"
play "$data/first.txt" --user-dir "$data/user" --frame-ms 48 --finish-after 0 --keep-saves "$saves" \
    --then replay,next,replay,next,replay,next || exit 1
play "$data/second.txt" --user-dir "$data/user" --frame-ms 48 --stage 0 --level 7 --finish-after 3 --keep-saves "$saves" \
    --then menu || exit 1
cat "$data/first.txt" "$data/second.txt" > "$trace"
grep -q '^level ended .* time=0 ' "$trace" || fail "no level ended in its first second" "$trace"
grep -q '^level ended .* time=[1-9]' "$trace" || fail "no level ended later" "$trace"
grep -q '^reward granted' "$trace" || fail "no reward granted" "$trace"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "$PLAYER" --check-flips "$saves" > "$data/flips.txt" 2>&1
rc=$?
grep '^flips' "$data/flips.txt"
[ "$rc" -eq 0 ] || fail "a one-bit flip of a saved profile did not load as saved" "$data/flips.txt"
