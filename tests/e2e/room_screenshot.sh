#!/usr/bin/env bash
# The demo rooms in a real window under Xvfb: the room runner shows the main menu room and
# then the map room; two screenshots of each, a second apart, show the room's background
# and an object its effector moved between them.
source "$(dirname "$0")/common.bash"
runner="$(dirname "$1")/room_runner"
[ -x "$runner" ] || fail "no room runner beside $1"
start_display 1360x768

# shot ROOM X Y R G B: the runner plays ROOM; at two pauses the screen is taken; the pixel
# (X, Y) of the background must be close to R G B in both and the shots must differ.
shot() {
    local room=$1 x=$2 y=$3
    printf 'wait 10\npause %s\nwait 62\npause %s\n' "$work/$room-go1" "$work/$room-go2" > "$work/$room.script"
    "$runner" "$room.xml" "$work/$room.script" --window > "$work/stdout.txt" 2>&1 &
    app=$!
    wait_until "the first pause of $room" grep -q "paused $work/$room-go1" "$work/stdout.txt"
    import -window root "$work/$room-1.png" || fail "no screenshot of $room"
    touch "$work/$room-go1"
    wait_until "the second pause of $room" grep -q "paused $work/$room-go2" "$work/stdout.txt"
    import -window root "$work/$room-2.png" || fail "no second screenshot of $room"
    touch "$work/$room-go2"
    wait "$app" || fail "the runner failed on $room"
    app=
    for n in 1 2; do
        local pixel
        pixel=$($convert "$work/$room-$n.png" -format '%[fx:int(255*p{'"$x,$y"'}.r)] %[fx:int(255*p{'"$x,$y"'}.g)] %[fx:int(255*p{'"$x,$y"'}.b)]' info:)
        read -r r g b <<< "$pixel"
        [ $(( (r-$4)*(r-$4) + (g-$5)*(g-$5) + (b-$6)*(b-$6) )) -lt 300 ] ||
            fail "$room shot $n: background pixel at $x,$y is $pixel, not $4 $5 $6"
    done
    local moved
    moved=$(compare -metric AE "$work/$room-1.png" "$work/$room-2.png" null: 2>&1 | cut -d' ' -f1)
    [ "${moved%%.*}" -gt 200 ] || fail "$room: nothing moved between the shots ($moved pixels differ)"
    echo "$room: background at $x,$y and $moved pixels moved: ok"
}

shot mainmenu 1110 140 255 246 218   # the moon
shot map 7 300 201 162 74            # the frame's outer gold line
