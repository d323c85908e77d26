#!/usr/bin/env bash
# A damaged settings file in a real X window, full screen and in the 800 x 600 window: the
# player's data folder lies under a home folder named by 32 letters, the settings file
# fails its check and every name beside it up to ".damaged-99" is taken, so the notice
# names ".../settings.dat.damaged-100" and says that the settings were read from their last
# good copy. The notice must come to rest on top, inside the window, its text drawn in its
# panel between the title and OK; OK closes it. The pictures are kept in the build folder's
# "screenshots/" (or in NOTICE_SHOTS).
source "$(dirname "$0")/common.bash"
game="$1"
shots_folder "${NOTICE_SHOTS:-}"
data="$work/home/$(printf 'm%.0s' $(seq 32))/.local/share"
user="$data/Orvane Games/KelvaraMahjong"
mkdir -p "$user"
# The window first, on a screen without a window manager (the window is where the game
# puts it, undecorated); then full screen, which the window manager grants.
start_display 1360x768
click_at() { xdotool mousemove --sync "$1" "$2" click 1; }

for mode in window full; do
    if [ "$mode" = full ]; then start_window_manager || fail "the window manager did not start"; fi
    rm -rf "$user" && mkdir -p "$user"
    write_settings "$([ "$mode" = full ] && echo 1 || echo 0)" 1
    cp "$user/settings.dat" "$user/settings.dat.good"
    printf 'X' | dd of="$user/settings.dat" bs=1 seek=6 conv=notrunc status=none  # one byte changed
    touch "$user/settings.dat.damaged"
    for n in $(seq 2 99); do touch "$user/settings.dat.damaged-$n"; done
    start_game "$game"
    if [ "$mode" = full ]; then
        wait_until "the window to cover the screen" window_is 1360 768 0 0
        scale_num=1 scale_den=1 left=0
    else
        wait_until "an 800x600 window in the middle of the screen" window_is 800 600 280 84
        scale_num=800 scale_den=1024 left=168
    fi
    wait_until "the notice at rest" log_has "damaged file notice ready"
    log_has "settings read from their last good copy" || fail "$mode: the good copy was not read"
    grep -q "^damaged file notice: kept as $user/settings.dat.damaged-100\$" "$user/log.txt" ||
        fail "$mode: the notice does not name the longest kept name"
    read -r bx by bw bh ox oy <<< "$(grep -m1 '^damaged file notice ready' "$user/log.txt" |
        sed 's/.*box \([-0-9]*\) \([-0-9]*\) \([0-9]*\) \([0-9]*\), ok at \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4 \5 \6/')"
    ((bx >= left && bx + bw <= left + 1024 && by >= 0 && by + bh <= 768)) ||
        fail "$mode: the box $bx,$by ${bw}x$bh leaves the 4:3 crop"
    # Canvas to screen.
    sx() { echo $((X + ($1 - left) * scale_num / scale_den)); }
    sy() { echo $((Y + $1 * HEIGHT / 768)); }
    wx=$(sx "$bx") wy=$(sy "$by") ww=$((bw * scale_num / scale_den)) wh=$((bh * HEIGHT / 768))
    xdotool mousemove --sync $((X + 2)) $((Y + HEIGHT - 2))
    # At rest where the log says: the panel's gold rim along its top and bottom edges (a
    # frame drawn while it still flew, or the night sky, has none there).
    panel_shown() {
        screenshot
        rim=$(($(count_in "$((ww - 80))" 6 $((wx + 40)) "$wy" "$gold") + \
               $(count_in "$((ww - 80))" 6 $((wx + 40)) $((wy + wh - 6)) "$gold")))
        [ "$rim" -gt $(((ww - 80) * 3 / 4)) ]
    }
    gold='r > 0.45 && g > 0.35 && r > b + 0.15'
    wait_until "$mode: the notice's panel drawn on top" panel_shown
    save_window "$shots/damaged_settings_notice_$mode.png"
    # The message: light text in the panel between the title band and OK.
    okTop=$(($(sy $((oy - 29))) - 2))
    textTop=$(sy $((by + 80)))
    light=$(count_in $((ww - 40)) $((okTop - textTop)) $((wx + 20)) "$textTop" 'r > 0.8 && g > 0.78 && b > 0.7')
    echo "$mode: notice ${bw}x$bh at $bx,$by on the canvas; $rim rim pixels, $light text pixels above OK"
    [ "$light" -gt $((ww * 2)) ] || fail "$mode: no message drawn above OK"
    click_at "$(sx "$ox")" "$(sy "$oy")"
    wait_until "$mode: the notice to close" log_has "damaged file notice closed"
    quit_game
done
echo "damaged settings notice read whole in both modes (pictures in $shots): ok"
