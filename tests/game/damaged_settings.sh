#!/usr/bin/env bash
# A damaged "user:settings.dat" (a flipped byte, cut short, empty) must not stop the game:
# it starts with the defaults, leaves the other files of the folder alone and writes a
# fresh settings file at shutdown. An intact file is kept as it is.
set -u
game="$1"
source "$(dirname "$0")/common.bash"
export KM_RUN_SECONDS="${KM_RUN_SECONDS:-1.5}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
user="$data/Orvane Games/KelvaraMahjong"
for damage in intact flipped truncated empty; do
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
    esac
    run_game "$game" "$data" || { echo "damage: $damage"; exit 1; }
    want=$DEFAULT_SETTINGS_HEX
    [ "$damage" = intact ] && want=$intact  # the sound file is read and written back unchanged
    got=$(hex_of "$user/settings.dat")
    if [ "$got" != "$want" ]; then echo "$damage: settings.dat is $got, expected $want"; exit 1; fi
    [ "$(cat "$user/user1")" = "profile bytes" ] || { echo "$damage: the profile file changed"; exit 1; }
done
echo "damaged settings load as defaults: ok"
