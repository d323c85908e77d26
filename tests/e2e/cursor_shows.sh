#!/usr/bin/env bash
# In a real X window the game hides the system pointer and draws its own cursor from
# "cursors.xml" where the pointer is; the drawing follows the pointer and is gone when
# the pointer leaves the window. Needs a display (run under xvfb-run).
set -u
game="$1"
work=$(mktemp -d)
trap 'kill "$app" 2>/dev/null; rm -rf "$work"' EXIT
XDG_DATA_HOME="$work" "$game" > "$work/stdout.txt" 2>&1 &
app=$!
wid=$(timeout 20 xdotool search --sync --name '^Kelvara Mahjong$' | head -1)
[ -n "$wid" ] || { echo "no game window"; cat "$work/stdout.txt"; exit 1; }
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"  # X, Y, WIDTH, HEIGHT

# The bounding box "WxH+X+Y" of everything that is not black on the screen.
drawn_at() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.4
    import -window root "$work/shot.png"
    convert "$work/shot.png" -format '%@' info: 2>/dev/null
}
ivory_pixels() { convert "$work/shot.png" -fill black +opaque 'rgb(250,244,226)' -format '%[fx:mean*w*h]' info:; }

ax=$((X + WIDTH / 4)); ay=$((Y + HEIGHT / 2))
first=$(drawn_at "$ax" "$ay")
ivory=$(ivory_pixels)
second=$(drawn_at $((ax + 200)) $((ay + 100)))
outside=$(drawn_at 0 0)
kill -TERM "$app"; wait "$app"; rc=$?
echo "window ${WIDTH}x${HEIGHT}+$X+$Y; cursor at $first, then $second; outside: $outside; ivory pixels: $ivory"
[ "$rc" -eq 0 ] || { echo "exit code $rc"; exit 1; }
parse() { [[ "$1" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && echo "${BASH_REMATCH[*]:1}"; }
read -r w1 h1 x1 y1 <<< "$(parse "$first")"
read -r w2 h2 x2 y2 <<< "$(parse "$second")"
[ -n "${w1:-}" ] && [ -n "${w2:-}" ] || { echo "no cursor drawn"; exit 1; }
# The arrow with its shadow is about 18 x 28 pixels at scale 1; allow for the canvas scale.
if [ "$w1" -lt 8 ] || [ "$w1" -gt 40 ] || [ "$h1" -lt 12 ] || [ "$h1" -gt 60 ]; then echo "unexpected size"; exit 1; fi
[ "${w1}x${h1}" = "${w2}x${h2}" ] || { echo "the cursor changed size"; exit 1; }
[ "$x2" -gt "$x1" ] && [ "$y2" -gt "$y1" ] || { echo "the cursor did not follow the pointer"; exit 1; }
[ "${ivory%.*}" -gt 50 ] || { echo "the arrow's ivory is missing"; exit 1; }
[[ "$outside" == 0x0* ]] || { echo "a cursor is drawn while the pointer is outside"; exit 1; }
echo "cursor shows and follows the pointer: ok"
