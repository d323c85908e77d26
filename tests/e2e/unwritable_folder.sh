#!/usr/bin/env bash
# A user folder the game cannot write to, in a real X window: a first start runs as usual
# (its log lines go to standard error, the log file cannot be made), but no lock can be
# taken there: the log says so and, over the first screen, the game's own message box
# tells the player, with the folder's path. The first save that fails, when the new
# player's name is confirmed, opens the box saying that progress cannot be kept, with the
# folder's path; the player closes it and plays on, later failed saves say nothing more,
# and the folder is left as it was.
# Root may write anywhere, so as root the game runs as the user "nobody".
source "$(dirname "$0")/common.bash"
game="$1"
out="$work/stdout.txt"
start_display 1360x768 wm
write_settings 1 1
before=$(cd "$user" && ls -A && md5sum settings.dat)
chmod 555 "$user"
as_player=()
if [ "$(id -u)" -eq 0 ]; then
    uid=$(id -u nobody) gid=$(id -g nobody)
    chmod 755 "$work" "$data" "$data/Orvane Games"
    mkdir -p "$work/home" && chown "$uid:$gid" "$work/home"
    as_player=(setpriv --reuid="$uid" --regid="$gid" --clear-groups)
    setpriv --reuid="$uid" --regid="$gid" --clear-groups test -w "$user" && fail "the folder is writable as nobody"
    # A build inside a folder closed to other users cannot be run as nobody: run a copy of
    # the game and its assets from the test's own folder instead (the game finds its assets
    # beside its binary).
    if ! setpriv --reuid="$uid" --regid="$gid" --clear-groups test -x "$game"; then
        mkdir -p "$work/game"
        cp "$game" "$work/game/"
        cp -rL "$(dirname "$game")/assets" "$work/game/assets"
        chmod -R a+rX "$work/game"
        game="$work/game/$(basename "$game")"
        setpriv --reuid="$uid" --regid="$gid" --clear-groups test -x "$game" || fail "nobody cannot run the copy $game"
    fi
fi
"${as_player[@]}" env HOME="$work/home" XDG_DATA_HOME="$data" "$game" > "$out" 2>&1 &
app=$!
said() { grep -q -- "$1" "$out"; }
said_count() { grep -c -- "$1" "$out"; }
wait_until "the first screen" said "run mainmenu window"
wait_until "the window to cover the screen" window_is 1360 768 0 0
click_at() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; }

# No lock: logged, and told before anything else.
wait_until "the notice that the folder is not locked" said "folder lock notice ready"
said "no lock could be taken in $user: the lock file could not be opened" || fail "the missing lock is not logged"
said "folder lock notice: $user is not locked\$" || fail "the lock notice does not name the folder"
read -r ox oy <<< "$(grep -m1 'folder lock notice ready' "$out" | sed 's/.*ok at \([0-9]*\) \([0-9]*\).*/\1 \2/')"
click_at "$ox" "$oy"
wait_until "the lock notice to close" said "folder lock notice closed"

wait_until "the name window to open by itself" said "popup 101 ready"
xdotool mousemove --sync $((X + 680)) $((Y + 380))
xdotool type --delay 60 "Anna"
click_at 560 478  # OK: the new player is saved, and that fails
wait_until "the notice of the failed save" said "save notice ready"
said "save notice: progress cannot be kept in $user\$" || fail "the notice does not name the folder"
said "could not save $user/settings.dat" || fail "the failed save is not on standard error"
[ -e "$user/log.txt" ] && fail "a log file was made in the folder"
read -r bx by bw bh ox oy <<< "$(grep -m1 'save notice ready' "$out" | sed 's/.*box \([-0-9]*\) \([-0-9]*\) \([0-9]*\) \([0-9]*\), ok at \([0-9]*\) \([0-9]*\).*/\1 \2 \3 \4 \5 \6/')"
# The box is on top of everything: its night-blue panel fills most of its rectangle.
xdotool mousemove --sync $((X + 5)) $((Y + 760))
panel_shown() {
    screenshot
    blue=$("$convert" "$work/shot.png" -crop "${bw}x${bh}+$((X + bx))+$((Y + by))" +repage -channel R \
           -fx 'b > r + 0.08 ? 1 : 0' +channel -format '%[fx:int(mean.r*w*h+0.5)]' info:)
    [ "$blue" -gt $((bw * bh * 6 / 10)) ]
}
wait_until "the notice's panel drawn on top" panel_shown
cp "$work/shot.png" "$work/notice.png"
echo "notice ${bw}x${bh}+$bx+$by: $blue blue pixels; OK at $ox,$oy"
click_at "$ox" "$oy"
wait_until "the notice to close" said "save notice closed"

# The game goes on: the difficulty is chosen and saved (failing again, silently).
wait_until "the difficulty window" said "popup 11 ready"
click_at 540 216  # "Normal"
click_at 560 614  # OK
# A player who has played no level is not told when the difficulty applies: the map opens.
wait_until "the map" said "show map"
[ "$(said_count "save notice:")" -eq 1 ] || fail "the player was told more than once"
[ "$(said_count "could not save")" -ge 2 ] || fail "the later failed saves were not logged"
quit_game
after=$(cd "$user" && ls -A && md5sum settings.dat)
[ "$before" = "$after" ] || fail "the folder changed: $after"
echo "unwritable folder: told once with the folder's path, played on to the map, nothing written: ok"
