#!/usr/bin/env bash
# The texts a player reads in the windows that tell about players and progress, in a real X
# window, in the 800 x 600 window and full screen. A driver shows the map's next-stage tip,
# the question before a player is deleted, the name entry at its longest, the custom
# difficulty and, while the list cannot be kept, the notices of a new player not kept and
# of a player not deleted; then the game itself starts on the folder the driver left: with
# the settings file a named pipe (not readable, changes not kept), then twice more: once with
# the settings file missing (the list comes from its copy) and once with it cut short and
# no copy (players read back from the damaged file). Each window must rest inside the game's
# window with its gold rim and light text; each notice must name the data folder. The
# pictures are kept in the build folder's "screenshots/" (or in TEXTS_SHOTS).
source "$(dirname "$0")/common.bash"
game="$1"
shots_folder "${TEXTS_SHOTS:-}"
export TEXTS_NEXT_FILE="$work/next"

gold='r > 0.6 && g > 0.45 && b < 0.5 && r > b + 0.25'
light='r > 0.8 && g > 0.78 && b > 0.7'
rim_gold='r > 0.45 && g > 0.35 && r > b + 0.15'

# photograph MODE NAME: the game window's picture kept; gold and light text must show in it
# (counted on every second pixel of every second row: a whole window's worth of -fx is slow
# under a sanitizer build's load).
photograph() {
    read_geometry || fail "no game window"
    screenshot
    save_window "$shots/texts_${2}_$1.png"
    local g l
    g=$(sampled_count "$shots/texts_${2}_$1.png" "$gold")
    l=$(sampled_count "$shots/texts_${2}_$1.png" "$light")
    echo "$1 $2: $g gold and $l light pixels of a quarter of them"
    [ "$g" -gt 50 ] || fail "$1 $2: no gold rim or title"
    [ "$l" -gt 10 ] || fail "$1 $2: no text"
}
sampled_count() {
    "$convert" "$1" -sample 50% -channel R -fx "$2 ? 1 : 0" +channel -format '%[fx:int(mean.r*w*h+0.5)]' info:
}

# notice MODE NAME TITLE_SAID: the game started on the folder as it stands; its notice about
# the player list comes to rest inside the 4:3 crop, names the folder, and is photographed.
notice() {
    local mode=$1 name=$2
    rm -f "$user/log.txt"
    start_game "$game"
    wait_until "$mode: the $name notice at rest" log_has "damaged file notice ready"
    grep -q "^player list notice: .* $user\$" "$user/log.txt" ||
        fail "$mode: the $name notice does not end with the folder: $(grep '^player list notice' "$user/log.txt")"
    grep '^player list notice' "$user/log.txt"
    local bx by bw bh
    read -r bx by bw bh <<< "$(grep -m1 '^damaged file notice ready' "$user/log.txt" |
        sed 's/.*box \([-0-9]*\) \([-0-9]*\) \([0-9]*\) \([0-9]*\),.*/\1 \2 \3 \4/')"
    ((bx >= 168 && bx + bw <= 1192 && by >= 0 && by + bh <= 768)) ||
        fail "$mode: the $name notice's box $bx,$by ${bw}x$bh leaves the 4:3 crop"
    xdotool mousemove --sync $((X + 2)) $((Y + HEIGHT - 2))
    # Drawn at rest where the log says: the panel's gold rim along its top and bottom edges
    # (a frame drawn while it still flew has none there).
    local left=168 num=800 den=1024
    [ "$mode" = full ] && left=0 num=1 den=1
    wx=$((X + (bx - left) * num / den)) wy=$((Y + by * HEIGHT / 768))
    ww=$((bw * num / den)) wh=$((bh * HEIGHT / 768))
    wait_until "$mode: the $name notice's panel drawn" panel_drawn
    photograph "$mode" "$name"
    quit_game
}
panel_drawn() {
    screenshot
    local rim
    rim=$(($(count_in "$((ww - 80))" 6 $((wx + 40)) "$wy" "$rim_gold") + \
           $(count_in "$((ww - 80))" 6 $((wx + 40)) $((wy + wh - 6)) "$rim_gold")))
    [ "$rim" -gt $(((ww - 80) * 3 / 4)) ]
}

run() {
    local mode=$1 full=0
    [ "$mode" = full ] && full=1
    rm -rf "$user" && mkdir -p "$user"
    write_settings "$full" 1
    start_game "$(dirname "$game")/e2e_player_texts_driver"
    if [ "$mode" = full ]; then
        wait_until "the window to cover the screen" window_is 1360 768 0 0
    else
        wait_until "an 800x600 window" window_is 800 600
    fi
    for name in next-stage-tip delete-question name-longest custom-difficulty player-not-kept player-not-deleted; do
        wait_until "$mode: the $name" driver_said "shown $name"
        photograph "$mode" "$name"
        next_step
    done
    finish_driver
    ls "$user"/user* > /dev/null 2>&1 || fail "$mode: the driver left no players"
    [ -e "$user/user4" ] && fail "$mode: a profile was written for the player who was not kept"
    grep -q "^player list notice: The player list cannot be saved, so WWWWWWWWWW plays in this run only" "$user/log.txt" ||
        fail "$mode: the new player was not told of"
    grep -q "^player list notice: The player list cannot be saved, so Boris cannot be deleted now" "$user/log.txt" ||
        fail "$mode: the player not deleted was not told of"

    # The settings file there but not one the game can read (a named pipe): the list from
    # its copy for the run, and no change of it can be kept.
    mv "$user/settings.dat" "$work/settings.saved"
    mkfifo "$user/settings.dat"
    notice "$mode" list-unreadable
    grep -q "^player list notice: .*changes of players and options cannot be kept" "$user/log.txt" ||
        fail "$mode: the unreadable list's notice does not say that changes cannot be kept"
    rm "$user/settings.dat"
    mv "$work/settings.saved" "$user/settings.dat"

    # The settings file gone: the list from its copy.
    rm "$user/settings.dat"
    notice "$mode" list-restored
    # Cut short, no copy: the players before the cut read back.
    head -c -2 "$user/settings.dat" > "$work/cut" && mv "$work/cut" "$user/settings.dat"
    rm "$user/settings.dat.good"
    notice "$mode" list-partly-restored
}

run_window_then_full run
echo "player texts photographed in $shots: ok"
