#!/usr/bin/env bash
# A damaged "user:settings.dat" (a flipped byte, cut short, empty) must not stop the game
# nor be lost: it is kept aside as "settings.dat.damaged" before anything is saved, the log
# and the player's notice name it, the game starts with the defaults, leaves the other
# files of the folder alone and writes a fresh settings file at shutdown. With the last good
# copy "settings.dat.good" beside it, the players and options come from that copy instead,
# and the settings written at shutdown are the good ones again; so they are when the
# settings file is missing beside its copy, and the player is told so. A flipped byte is put
# back by the checksum: the player comes back from the damaged file. An intact file is kept
# as it is (and the profile file it names, which here holds no profile, is kept aside).
set -u
game="$1"
source "$(dirname "$0")/common.bash"
export KM_RUN_SECONDS="${KM_RUN_SECONDS:-1.5}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
user="$data/Orvane Games/KelvaraMahjong"
for damage in intact flipped truncated empty zeroed copied missing; do
    rm -rf "$user"; mkdir -p "$user"
    # A settings file listing one profile "Anna" (id 1, current), then damaged.
    printf '\x7d\x25\xcc\xc1\xe8\x03\x00\x00\x00\x00\x01\x00\x01\x00\x00\x01\x00\x01\x00\x01\x00\x04\x00Anna' > "$user/settings.dat"
    printf 'profile bytes' > "$user/user1"
    intact=$(hex_of "$user/settings.dat")
    case $damage in
        intact) ;;
        flipped) printf '\x05' | dd of="$user/settings.dat" bs=1 seek=12 conv=notrunc status=none ;;
        truncated) truncate -s 20 "$user/settings.dat" ;;
        empty) : > "$user/settings.dat" ;;
        zeroed) head -c "$(stat -c %s "$user/settings.dat")" /dev/zero > "$user/settings.dat.new" &&
            mv "$user/settings.dat.new" "$user/settings.dat" ;;
        copied) cp "$user/settings.dat" "$user/settings.dat.good"
            printf '\x05' | dd of="$user/settings.dat" bs=1 seek=12 conv=notrunc status=none ;;
        missing) mv "$user/settings.dat" "$user/settings.dat.good" ;;
    esac
    damaged=$(hex_of "$user/settings.dat" 2>/dev/null)
    run_game "$game" "$data" || { echo "damage: $damage"; exit 1; }
    want=$DEFAULT_SETTINGS_HEX
    # The settings file (its good copy, or its player put back) is read and written back unchanged.
    case $damage in intact|copied|missing|flipped) want=$intact ;; esac
    got=$(hex_of "$user/settings.dat")
    if [ "$got" != "$want" ]; then echo "$damage: settings.dat is $got, expected $want"; exit 1; fi
    log="$user/log.txt"
    if [ "$damage" = intact ]; then
        [ -e "$user/settings.dat.damaged" ] && { echo "intact: a good file was kept aside"; exit 1; }
        # The list names Anna's file, whose bytes are no profile: kept aside in its turn.
        [ "$(cat "$user/user1.damaged" 2>/dev/null)" = "profile bytes" ] ||
            { echo "intact: the damaged profile was not kept aside"; ls -A "$user"; exit 1; }
        grep -qF "damaged profile file $user/user1 kept aside as $user/user1.damaged" "$log" ||
            { echo "intact: the log does not name the damaged profile"; exit 1; }
        continue
    fi
    if [ "$damage" = missing ]; then
        grep -qF "settings read from their last good copy $user/settings.dat.good" "$log" ||
            { echo "missing: the log does not name the good copy"; exit 1; }
        grep -qF "player list notice: " "$log" || { echo "missing: the player was not told"; exit 1; }
        continue
    fi
    if [ "$damage" = copied ] || [ "$damage" = flipped ]; then
        # The list names Anna, whose file is read (and, holding no profile, kept aside).
        [ "$(cat "$user/user1.damaged" 2>/dev/null)" = "profile bytes" ] ||
            { echo "$damage: Anna's profile was not read"; ls -A "$user"; exit 1; }
    else
        [ "$(cat "$user/user1")" = "profile bytes" ] || { echo "$damage: the profile file changed"; exit 1; }
    fi
    kept="$user/settings.dat.damaged"
    [ -f "$kept" ] || { echo "$damage: the damaged file was not kept aside"; ls -A "$user"; exit 1; }
    [ "$(hex_of "$kept")" = "$damaged" ] || { echo "$damage: the kept file is not the damaged one"; exit 1; }
    grep -qF "damaged settings file $user/settings.dat kept aside as $kept" "$log" ||
        { echo "$damage: the log does not say so"; cat "$log"; exit 1; }
    grep -qF "damaged file notice: kept as $kept" "$log" || { echo "$damage: the player was not told"; exit 1; }
    if [ "$damage" = copied ]; then
        grep -qF "settings read from their last good copy $user/settings.dat.good" "$log" ||
            { echo "copied: the log does not name the good copy"; exit 1; }
    fi
done
echo "damaged settings are kept aside and the game starts with their good copy or the defaults: ok"
