#!/usr/bin/env bash
# In a real X window, through the game's own start-up, window and renderer, the OK/Cancel
# message box flies in over the first screen and rests in the middle on its gold-rimmed
# night-blue panel; a click on its Cancel button flies it out, it reports the Cancel
# button's id (2) and is gone from the screen. Needs a display (run under xvfb-run).
set -u
game="$1"
driver="$(dirname "$game")/e2e_message_box_driver"
convert=/usr/bin/convert
work=$(mktemp -d)
app=
trap '[ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$work"' EXIT
out="$work/stdout.txt"
XDG_DATA_HOME="$work" "$driver" > "$out" 2>&1 &
app=$!

# wait_for PATTERN SECONDS: until the driver printed a line starting with the pattern.
wait_for() {
    for _ in $(seq $(($2 * 10))); do
        grep -q "^$1" "$out" && return 0
        kill -0 "$app" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
wait_for "cancel " 30 || { echo "the box never came to rest"; cat "$out"; exit 1; }
read -r _ bx by bw bh <<< "$(grep -m1 '^box ' "$out")"
read -r _ cx cy <<< "$(grep -m1 '^cancel ' "$out")"
wid=$(xdotool search --name '^Kelvara Mahjong$' | head -1)
[ -n "$wid" ] || { echo "no game window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT

# Pointer outside the window, so the game draws no cursor over the box; let the fade end.
xdotool mousemove --sync 0 0
sleep 0.6
import -window root "$work/shot.png"
# count_in W H X Y CONDITION: the pixels of the screen rectangle that meet the condition.
count_in() {
    "$convert" "$work/shot.png" -crop "$1x$2+$3+$4" +repage -fx "$5 ? 1 : 0" -format '%[fx:int(mean*w*h+0.5)]' info:
}
blue='b > r + 0.08'
gold='r > 0.45 && r > b + 0.2'
area=$((bw * bh))
box_blue=$(count_in "$bw" "$bh" $((X + bx)) $((Y + by)) "$blue")
box_gold=$(count_in "$bw" "$bh" $((X + bx)) $((Y + by)) "$gold")
rim_gold=$(count_in $((bw / 2)) 4 $((X + bx + bw / 4)) $((Y + by)) "$gold")
beside=$(count_in $((bx - 4)) "$bh" "$X" $((Y + by)) 'r + g + b > 0.05')
echo "window ${WIDTH}x${HEIGHT}+$X+$Y; box ${bw}x${bh}+$bx+$by: $box_blue blue and $box_gold gold pixels" \
     "of $area, $rim_gold gold on the top edge, $beside lit beside it; Cancel at $cx,$cy"
[ "$box_blue" -gt $((area * 6 / 10)) ] || { echo "the box's panel is not drawn"; exit 1; }
[ "$rim_gold" -gt $((bw / 3)) ] || { echo "the panel's gold rim is missing"; exit 1; }
[ "$box_gold" -gt "$rim_gold" ] || { echo "no gold caption in the box"; exit 1; }
[ "$beside" -eq 0 ] || { echo "something is drawn beside the box"; exit 1; }

xdotool mousemove --sync $((X + cx)) $((Y + cy))
sleep 0.3
xdotool click 1
wait_for "result " 10 || { echo "the box did not close"; cat "$out"; exit 1; }
result=$(grep -m1 '^result ' "$out")
sleep 0.5
xdotool mousemove --sync 0 0
sleep 0.3
import -window root "$work/after.png"
mv "$work/after.png" "$work/shot.png"
left_blue=$(count_in "$bw" "$bh" $((X + bx)) $((Y + by)) "$blue")
kill -TERM "$app"; wait "$app"; rc=$?; app=
echo "$result; $left_blue blue pixels left where the box was; exit code $rc"
[ "$result" = "result 20 2" ] || { echo "expected the Cancel button's id 2 from window 20"; exit 1; }
[ "$left_blue" -lt $((area / 100)) ] || { echo "the box is still drawn"; exit 1; }
[ "$rc" -eq 0 ] || { echo "the driver ended with $rc"; cat "$out"; exit 1; }
echo "message box over a screen, closed by Cancel: ok"
