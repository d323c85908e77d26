#!/usr/bin/env bash
# Two copies of the game on one user folder, in real X windows. The second finds the first
# running, says so in a message box a player can read (the system's dialog: it needs no
# game window) and, once that is closed, quits with exit code 0 without touching the
# folder: the first copy's settings, lock and log stay as they were. After the first copy
# is killed outright (SIGKILL) the lock it held is gone, and a new start plays.
source "$(dirname "$0")/common.bash"
game="$1"
start_display 1024x768
write_settings 0 1
start_game "$game"
first=$app

# The folder's files (the log aside, which the first copy may still add to) as the first
# copy leaves them while it idles on the main menu.
folder_state() {
    (cd "$user" && for f in *; do
        [ "$f" = log.txt ] && echo "$f" || printf '%s %s\n' "$f" "$(md5sum < "$f" | cut -c1-32)"
    done)
}
settled() {
    local now
    now=$(folder_state)
    [ "$now" = "${last_state:-}" ] && return 0
    last_state=$now
    return 1
}
last_state=
wait_until "the first copy's folder to settle" settled
cp "$user/log.txt" "$work/first-log.txt"

XDG_DATA_HOME="$data" "$game" > "$work/second.txt" 2>&1 &
second=$!
wait_until "the second copy's message box" find_dialog
# Readable: the box holds light text on its dark face, several lines of it.
screenshot
lit=$("$convert" "$work/shot.png" -crop "${DW}x${DH}+$DX+$DY" +repage -channel R \
      -fx 'r + g + b > 2.0 ? 1 : 0' +channel -format '%[fx:int(mean.r*w*h+0.5)]' info:)
cp "$work/shot.png" "$work/second-box.png"
echo "message box ${DW}x${DH}+$DX+$DY with $lit light pixels"
[ "$lit" -gt 2000 ] || fail "the message box shows no text"
grep -q "already running" "$work/second.txt" || fail "the second copy did not say why it stops"
grep -q "$user" "$work/second.txt" || fail "the second copy did not name the folder"

# The player closes the box with Enter (the box takes the keyboard first, as a window
# manager would give it); the second copy ends with exit code 0.
xdotool windowfocus "$DIALOG" key Return
wait_until "the second copy to quit" eval '! alive "$second"'
wait "$second"
rc=$?
[ "$rc" -eq 0 ] || { cat "$work/second.txt"; fail "the second copy ended with exit code $rc"; }
alive "$first" || fail "the first copy ended"
[ "$(folder_state)" = "$last_state" ] || { diff <(echo "$last_state") <(folder_state); fail "the second copy changed the folder"; }
# The log was neither emptied nor written by the second copy: it goes on from the first's lines.
size=$(stat -c %s "$work/first-log.txt")
cmp -s -n "$size" "$user/log.txt" "$work/first-log.txt" || fail "the first copy's log was emptied or rewritten"
[ "$(grep -c '^int start' "$user/log.txt")" -eq 1 ] || fail "the second copy wrote into the log"

# Killed outright, the first copy leaves its lock file, but no lock: a new start plays.
kill -KILL "$first"
wait "$first" 2> /dev/null
app=
mv "$user/log.txt" "$work/first-log.txt"
start_game "$game"
quit_game
grep -q "already running" "$work/stdout.txt" && fail "the new start was turned away"
echo "second copy told and turned away with exit code 0, the folder untouched; a start after SIGKILL plays: ok"
