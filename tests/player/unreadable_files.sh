#!/usr/bin/env bash
# Files of the player's folder that the player's own user cannot open, made as a real
# system makes them: the game run once as another user left the list, a profile and the
# lock its own, readable by that owner only. Run by the player, the game reads the list
# from its copy and the profile as no progress, tells which file cannot be read and why,
# and never saves over either (nor over named pipes under their names, which the start
# never waits on); it replaces the lock file and still turns a second copy away. Run as
# root, this plays the game as the user "nobody" on files of root's; run as an ordinary
# user, the files are closed to it by their mode. Skipped (exit 77) where the game cannot
# be run as another user.
set -u
source "$(dirname "$0")/common.bash"
home="$data/home"
user="$home/Orvane Games/KelvaraMahjong"
mkdir -p "$user"
player=$PLAYER
as_player=()
first=
cleanup_first() { [ -n "$first" ] && kill -KILL "$first" 2> /dev/null && wait "$first" 2> /dev/null; }
trap 'cleanup_first; rm -rf "$data"' EXIT
if [ "$(id -u)" -eq 0 ]; then
    uid=$(id -u nobody 2> /dev/null) || { echo "SKIPPED: no user nobody to play as"; exit 77; }
    gid=$(id -g nobody)
    as_player=(setpriv --reuid="$uid" --regid="$gid" --clear-groups)
    "${as_player[@]}" true 2> /dev/null || { echo "SKIPPED: setpriv cannot run a program as nobody"; exit 77; }
    chmod 755 "$data"
    chown -R "$uid:$gid" "$home"
    # A build inside a folder closed to other users cannot be run as nobody: a copy of the
    # player and its assets in the test's own folder is (it finds its assets beside it).
    if ! "${as_player[@]}" test -x "$player" || ! "${as_player[@]}" test -r "$(dirname "$player")/assets/termins.xml"; then
        mkdir -p "$data/game"
        cp "$player" "$data/game/"
        cp -rL "$(dirname "$player")/assets" "$data/game/assets"
        chmod -R a+rX "$data/game"
        player="$data/game/$(basename "$player")"
    fi
    owner=root
else
    owner=$(id -un)
fi
# run TRACE ARGS...: the player's game on the folder, its output into TRACE.
run() {
    local out="$1"
    shift
    "${as_player[@]}" env HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
        ASAN_OPTIONS=detect_leaks=0 "$player" --user-dir "$home" "$@" > "$out" 2>&1
}
# The file closed to the player: root's and readable by root only, or (run as an ordinary
# user) readable by nobody.
close_file() {
    if [ -n "${uid:-}" ]; then chown root:root "$1" && chmod 600 "$1"; else chmod 000 "$1"; fi
}
open_file() {
    if [ -n "${uid:-}" ]; then chown "$uid:$gid" "$1"; fi
    chmod 644 "$1"
}
# What a file is: its owner, mode, size, inode (a save replaces it with a new one), time
# and bytes (where the test may read them).
state() {
    stat -c '%U %a %s %i %Y' "$1"
    if [ -r "$1" ]; then md5sum < "$1"; fi
}
why=$([ -n "${uid:-}" ] && echo "it belongs to the user root, and its permissions (rw-------) do not let you read it" ||
    echo "its permissions (---------) do not let you read it")

run "$trace" --stage 0 --level 0 --frame-ms 48 --finish-after 3 --name Anna || fail "the first level was not played" "$trace"
run "$trace" --report || fail "the folder does not load" "$trace"
grep -qx "report players=1 current=0 name=Anna" "$trace" || fail "Anna is not the player" "$trace"
score=$(sed -n 's/^report score=//p' "$trace")
[ "${score:-0}" -gt 0 ] || fail "no score was kept" "$trace"
[ -f "$user/settings.dat.good" ] || fail "no copy of the list" "$trace"

# The list closed: read from its copy for the run, told with its reason, never saved over.
close_file "$user/settings.dat"
before=$(state "$user/settings.dat")
run "$trace" --report || fail "the game did not start on a list it cannot read" "$trace"
grep -qx "report players=1 current=0 name=Anna" "$trace" || fail "the list was not read from its copy" "$trace"
grep -qF "settings file $user/settings.dat cannot be read (owner $owner, " "$trace" || fail "not logged" "$trace"
grep -qF "player list notice: The player list cannot be read; its backup was read" "$trace" ||
    fail "the player was not told" "$trace"
grep -qF "settings.dat cannot be read: $why." "$trace" || fail "the notice does not say why" "$trace"
[ "$(state "$user/settings.dat")" = "$before" ] || fail "the list that could not be read was changed" "$trace"
open_file "$user/settings.dat"

# The list closed and no copy: a first start, whose new player cannot be kept. The player is
# told at the name, plays, and no profile is written that no list names; the next start has
# its players back and nothing left over.
close_file "$user/settings.dat"
before=$(state "$user/settings.dat")
mv "$user/settings.dat.good" "$data/settings.dat.good.saved"
profiles_before=$(ls "$user" | grep -c '^user[0-9]*$')
run "$trace" --stage 0 --level 0 --frame-ms 48 --finish-after 3 --name Zoe || fail "a first start on a list it cannot read failed" "$trace"
grep -q "^name window: typing Zoe" "$trace" || fail "no new player was asked for" "$trace"
grep -qF "player list notice: The player list cannot be saved, so Zoe plays in this run only" "$trace" ||
    fail "the player was not told that Zoe is not kept" "$trace"
grep -q "^player list notice: ok" "$trace" || fail "the notice was not shown to be read" "$trace"
[ "$(ls "$user" | grep -c '^user[0-9]*$')" = "$profiles_before" ] || fail "a profile that no list names was written" "$trace"
[ "$(state "$user/settings.dat")" = "$before" ] || fail "the list that could not be read was changed" "$trace"
open_file "$user/settings.dat"
mv "$data/settings.dat.good.saved" "$user/settings.dat.good"
run "$trace" --report || fail "the folder does not load" "$trace"
grep -qx "report players=1 current=0 name=Anna" "$trace" || fail "the list did not come back" "$trace"
grep -q "belongs to no player on the list" "$trace" && fail "a profile was left that no list names" "$trace"

# The profile closed: no progress for the run, told with the player's name, never saved over.
close_file "$user/user1"
before=$(state "$user/user1")
run "$trace" --report || fail "the game did not start on a profile it cannot read" "$trace"
grep -qx "report score=0" "$trace" || fail "a progress was read from a file that cannot be read" "$trace"
grep -qF "unreadable file notice: The progress of Anna cannot be read: $why." "$trace" ||
    fail "the player was not told" "$trace"
[ "$(state "$user/user1")" = "$before" ] || fail "the profile that could not be read was changed" "$trace"
open_file "$user/user1"
run "$trace" --report || fail "the folder does not load" "$trace"
grep -qx "report score=$score" "$trace" || fail "the progress did not come back once the file was mended" "$trace"

# Named pipes under the list's and the profile's names: the start never waits on them, and
# takes them as files it cannot read.
for file in settings.dat user1; do
    mv "$user/$file" "$data/$file.saved"
    mkfifo "$user/$file"
    [ -n "${uid:-}" ] && chown "$uid:$gid" "$user/$file"
done
timeout 300 "${as_player[@]}" env HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    ASAN_OPTIONS=detect_leaks=0 "$player" --user-dir "$home" --report > "$trace" 2>&1 ||
    fail "the game did not start past the pipes" "$trace"
grep -qx "report players=1 current=0 name=Anna" "$trace" || fail "the list was not read from its copy" "$trace"
grep -qx "report score=0" "$trace" || fail "a progress was read from a pipe" "$trace"
grep -qF "settings.dat cannot be read: it is a named pipe, not a plain file." "$trace" || fail "not told" "$trace"
grep -qF "The progress of Anna cannot be read: it is a named pipe, not a plain file." "$trace" || fail "not told" "$trace"
for file in settings.dat user1; do
    [ -p "$user/$file" ] || fail "the pipe $file was replaced" "$trace"
    rm "$user/$file"
    mv "$data/$file.saved" "$user/$file"
done

# The lock closed: replaced by one of the player's own, and a second copy turned away.
close_file "$user/lock"
"${as_player[@]}" env HOME="$home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null \
    ASAN_OPTIONS=detect_leaks=0 "$player" --user-dir "$home" --stage 0 --level 0 --idle --paced --frames 100000000 \
    > "$data/first.txt" 2>&1 &
first=$!
for _ in $(seq 1200); do
    grep -q "^pick stage=" "$data/first.txt" && break
    kill -0 "$first" 2> /dev/null || fail "the first copy ended" "$data/first.txt"
    sleep 0.1
done
grep -q "^pick stage=" "$data/first.txt" || fail "the first copy did not start playing" "$data/first.txt"
grep -qF "the lock file $user/lock could not be opened (Permission denied): replaced by a new one" "$data/first.txt" ||
    fail "the lock file was not replaced" "$data/first.txt"
run "$data/second.txt"
grep -q "already running" "$data/second.txt" || fail "a second copy was not turned away" "$data/second.txt"
grep -q "^report " "$data/second.txt" && fail "the second copy started" "$data/second.txt"
kill -0 "$first" 2> /dev/null || fail "the first copy ended" "$data/first.txt"
cleanup_first
first=
echo "files the player cannot open: told, never saved over; a lock replaced, a second copy turned away: ok"
