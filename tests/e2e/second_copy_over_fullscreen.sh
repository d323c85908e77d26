#!/usr/bin/env bash
# A second copy of the game started over a full-screen first one, under a window manager:
# the second's message box takes the focus and tells the player to go on in the first copy,
# whose window stays where it was behind the box (mapped, full screen at 0,0), not
# minimised; once the box is closed the first copy has the focus again and plays on in the
# same place.
source "$(dirname "$0")/common.bash"
game="$1"
start_display 1360x768 wm
write_settings 1 1
start_game "$game"
wait_until "the first copy's window to cover the screen" window_is 1360 768 0 0
first=$app
# The second copy's box has the same title: the first copy's window is told by its id.
first_window=$(xdotool search --onlyvisible --name '^Kelvara Mahjong$' | tail -1)
[ -n "$first_window" ] || fail "no window of the first copy"
wait_until "the first copy to have the focus" log_has "Got Focus"

XDG_DATA_HOME="$data" "$game" > "$work/second.txt" 2>&1 &
second=$!
wait_until "the second copy's message box" find_dialog
wait_until "the first copy to lose the focus to the box" log_has "Lost Focus"
# Whatever the first copy asked of the window manager on losing the focus (SDL asks it to
# minimise a full-screen window), it asked before its log said so: once the window manager
# has acted on a request sent after that, it has acted on that one too.
desktops() { xprop -root _NET_NUMBER_OF_DESKTOPS | awk '{print $3}'; }
count=$(desktops)
xdotool set_num_desktops $((count + 1))
wait_until "the window manager to take a request sent after the focus went" eval '[ "$(desktops)" = $((count + 1)) ]'

# Whether the player sees the window is the X server's map state: a screenshot cannot tell,
# since the root window of this X server has no background to paint where an unmapped window
# was (its last pixels stay on the screen).
first_state() { xwininfo -id "$first_window" | awk '/Map State:/ {print $3}'; }
first_geometry() { xwininfo -id "$first_window" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /Width/ {w=$2} /Height/ {h=$2} END {print w "x" h "+" x "+" y}'; }
echo "behind the box: the first copy's window is $(first_state) at $(first_geometry); its state: $(xprop -id "$first_window" _NET_WM_STATE)"
[ "$(first_state)" = IsViewable ] || fail "the first copy's window was taken off the screen behind the box ($(first_state))"
[ "$(first_geometry)" = "1360x768+0+0" ] || fail "the first copy's window moved to $(first_geometry)"
xprop -id "$first_window" _NET_WM_STATE | grep -q HIDDEN && fail "the first copy's window is hidden"

# The player closes the box as it says and goes on in the first copy, which has the focus
# again where it was.
xdotool windowfocus "$DIALOG" key Return
wait_until "the second copy to quit" eval '! alive "$second"'
wait "$second"
rc=$?
[ "$rc" -eq 0 ] || { cat "$work/second.txt"; fail "the second copy ended with exit code $rc"; }
alive "$first" || fail "the first copy ended"
focused_again() { [ "$(grep -c '^Got Focus' "$user/log.txt")" -ge 2 ]; }
wait_until "the first copy to have the focus again" focused_again
[ "$(first_state)" = IsViewable ] && [ "$(first_geometry)" = "1360x768+0+0" ] ||
    fail "the first copy's window is $(first_state) at $(first_geometry) once the box is closed"
quit_game
echo "a second copy over a full-screen first one: the first stays on the screen behind the box and plays on: ok"
