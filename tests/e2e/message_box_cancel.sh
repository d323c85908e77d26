#!/usr/bin/env bash
# In a real X window, through the game's own start-up, window and renderer, the OK/Cancel
# message box flies in over the first screen and rests in the middle on its gold-rimmed
# night-blue panel; a click on its Cancel button flies it out, it reports the Cancel
# button's id (2) and is gone from the screen.
source "$(dirname "$0")/common.bash"
out="$work/stdout.txt"
start_display 1360x768
write_settings 0 1
start_game "$(dirname "$1")/e2e_message_box_driver"
driver_said() { grep -q "^$1" "$out"; }
wait_until "the box to come to rest" driver_said "cancel "
read -r _ bx by bw bh <<< "$(grep -m1 '^box ' "$out")"
read -r _ cx cy <<< "$(grep -m1 '^cancel ' "$out")"

# count_in W H X Y CONDITION: the pixels of the screen rectangle that meet the condition.
count_in() {
    "$convert" "$work/shot.png" -crop "$1x$2+$3+$4" +repage -channel R -fx "$5 ? 1 : 0" +channel \
        -format '%[fx:int(mean.r*w*h+0.5)]' info:
}
blue='b > r + 0.08'
gold='r > 0.45 && r > b + 0.2'
area=$((bw * bh))
# With the pointer outside the window no cursor is drawn over the box; the screen's fade
# may still be running, so wait for the panel in full.
xdotool mousemove --sync 0 0
box_shown() {
    screenshot
    box_blue=$(count_in "$bw" "$bh" $((X + bx)) $((Y + by)) "$blue")
    [ "$box_blue" -gt $((area * 6 / 10)) ]
}
wait_until "the box's panel drawn" box_shown
box_gold=$(count_in "$bw" "$bh" $((X + bx)) $((Y + by)) "$gold")
rim_gold=$(count_in $((bw / 2)) 4 $((X + bx + bw / 4)) $((Y + by)) "$gold")
beside=$(count_in $((bx - 4)) "$bh" "$X" $((Y + by)) 'r + g + b > 0.05')
echo "window ${WIDTH}x${HEIGHT}+$X+$Y; box ${bw}x${bh}+$bx+$by: $box_blue blue and $box_gold gold pixels" \
     "of $area, $rim_gold gold on the top edge, $beside lit beside it; Cancel at $cx,$cy"
[ "$rim_gold" -gt $((bw / 3)) ] || fail "the panel's gold rim is missing"
[ "$box_gold" -gt "$rim_gold" ] || fail "no gold caption in the box"
[ "$beside" -eq 0 ] || fail "something is drawn beside the box"

xdotool mousemove --sync $((X + cx)) $((Y + cy)) click 1
wait_until "the box to close" driver_said "result "
result=$(grep -m1 '^result ' "$out")
xdotool mousemove --sync 0 0
box_gone() {
    screenshot
    left_blue=$(count_in "$bw" "$bh" $((X + bx)) $((Y + by)) "$blue")
    [ "$left_blue" -lt $((area / 100)) ]
}
wait_until "the box to leave the screen" box_gone
echo "$result; $left_blue blue pixels left where the box was"
[ "$result" = "result 20 2" ] || fail "expected the Cancel button's id 2 from window 20"
quit_game  # the driver ends with 0 only when the box closed
echo "message box over a screen, closed by Cancel: ok"
