#!/usr/bin/env bash
# A start killed at every step of putting back a damaged file, in a folder where no file can
# be given a second name (as on vfat or some network folders): strace makes every link() of
# the player fail, and kills it (SIGKILL) on entering its first, second, third ... fsync
# and rename (each file is written, synced, then renamed into place), one kill a run, until
# a run ends without meeting the step. After each kill the game is started again on the
# folder as it lies, still without second names, and must load the player with every
# result: a damaged profile is copied aside, never moved, until the bytes of its copy (or,
# with no copy beside it, its mended bytes) are whole in its place, and a player list read
# back from a damaged file the same. So is a start that writes a profile's copy again (gone,
# as in an older build's folder): the file itself is never touched; a start that reads a
# missing profile from its copy and writes it under its name; one that puts back a
# damaged profile beside a hundred kept ones, the oldest giving up its name; one whose
# profile name is a symbolic link out of the folder (read from the copy, written in place of
# the link, the file it led to untouched); one whose copy holds a save further along than
# the profile (kept aside, never lost, then written again); and one whose kept names are
# all links (replaced, the damaged file kept under the first).
# Skipped (exit 77) where strace is missing or may not trace.
set -u
source "$(dirname "$0")/common.bash"
command -v strace > /dev/null || { echo "SKIPPED: strace is not installed"; exit 77; }
strace -qq -o /dev/null true 2> /dev/null || { echo "SKIPPED: strace may not trace here"; exit 77; }
home="$data/user"
user="$home/Orvane Games/KelvaraMahjong"
play "$trace" --stage 0 --level 0 --frame-ms 48 --finish-after 3 --user-dir "$home" --name Anna || exit 1
# The profile a level before the last: what a copy further along than its file is beside.
cp "$user/user1" "$data/earlier"
play "$trace" --stage 0 --level 1 --frame-ms 48 --finish-after 3 --user-dir "$home" || exit 1
play "$trace" --report --user-dir "$home" || exit 1
expected=$(grep '^report \(players\|score\|result\)' "$trace")
[ "$(grep -c '^report result ' "$trace")" -ge 2 ] || fail "no two level results to keep" "$trace"
cp -a "$user" "$data/whole"
cmp -s "$data/earlier" "$user/user1" && fail "the second level changed nothing" "$trace"
# What a start reads from the earlier profile alone.
mkdir -p "$data/e/Orvane Games"
cp -a "$user" "$data/e/Orvane Games/KelvaraMahjong"
cp "$data/earlier" "$data/e/Orvane Games/KelvaraMahjong/user1"
rm -f "$data/e/Orvane Games/KelvaraMahjong/user1.good"
play "$data/earlier.txt" --report --user-dir "$data/e" || exit 1
expected_earlier=$(grep '^report \(players\|score\|result\)' "$data/earlier.txt")
[ "$expected_earlier" != "$expected" ] || fail "the earlier profile reads as the last" "$data/earlier.txt"
printf 'not a save of the game' > "$data/elsewhere"

# without_links OUT STRACE-ARGS... : a start of the game that reports what it loaded, every
# link() failing; its output into OUT; the exit code is the game's (137 when killed).
without_links() {
    local out="$1"
    shift
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null ASAN_OPTIONS=detect_leaks=0 \
        strace -qq -f -o /dev/null -e trace=link,linkat,fsync,rename -e inject=link,linkat:error=EPERM "$@" \
        "$PLAYER" --report --user-dir "$home" > "$out" 2>&1
}

# flip FILE OFFSET: changes one bit of the byte at the offset.
flip() {
    local byte
    byte=$(od -An -j "$2" -N 1 -tu1 "$1" | tr -d ' ')
    printf "$(printf '\\%03o' $(( byte ^ 0x04 )))" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# The damaged folder of each case, made afresh from the whole one.
damage() {
    rm -rf "$user"
    cp -a "$data/whole" "$user"
    case "$1" in
        profile) flip "$user/user1" 100 ;;
        # With no copy beside it, as an older build left the folder: its flipped bit is put back.
        mend) flip "$user/user1" 100 && rm -f "$user/user1.good" ;;
        copy) rm -f "$user/user1.good" ;;
        # Its copy gone, the list comes back only from the damaged file.
        list) flip "$user/settings.dat" 6 && rm -f "$user/settings.dat.good" ;;
        # Taken away: read from its copy.
        missing) rm -f "$user/user1" ;;
        # Every kept name taken, the 50th the oldest.
        full)
            flip "$user/user1" 100
            cp "$user/user1" "$data/damaged"
            echo "kept 1" > "$user/user1.damaged"
            for (( k = 2; k <= 100; k++ )); do echo "kept $k" > "$user/user1.damaged-$k"; done
            touch -d '1 hour ago' "$user/user1.damaged-50" ;;
        # A link out of the folder under the profile's name: read from the copy.
        linked) rm -f "$user/user1" && ln -s "$data/elsewhere" "$user/user1" ;;
        # The copy a level further along than the profile: read from the profile, the copy
        # kept aside first.
        ahead) cp "$data/earlier" "$user/user1" ;;
        # Every kept name a link to nothing out of the folder.
        keptlinks)
            flip "$user/user1" 100
            ln -s "$data/nowhere" "$user/user1.damaged"
            for (( k = 2; k <= 100; k++ )); do ln -s "$data/nowhere" "$user/user1.damaged-$k"; done ;;
    esac
}

# holds_last_save: whether a file of the folder holds the last save, whole.
holds_last_save() {
    local file
    for file in "$user"/*; do
        [ -f "$file" ] && [ ! -L "$file" ] && cmp -s "$file" "$data/whole/user1" && return 0
    done
    return 1
}

[ -f "$user/user1.good" ] || fail "no copy of the profile beside it" "$trace"
kills=0
for what in profile mend copy list missing full linked ahead keptlinks; do
    want=$expected
    [ "$what" = ahead ] && want=$expected_earlier
    for step in fsync rename; do
        for (( n = 1; ; n++ )); do
            [ "$n" -le 40 ] || fail "$what: still killed at the ${n}th $step" "$trace"
            damage "$what"
            # (Its stderr is the shell's note of the kill.)
            without_links "$trace" -e inject="$step":signal=KILL:when="$n" 2> /dev/null
            rc=$?
            [ "$rc" -eq 0 ] && break
            [ "$rc" -eq 137 ] || fail "$what, killed at $step $n: the start ended with $rc" "$trace"
            kills=$((kills + 1))
            left=$(ls "$user")
            without_links "$data/after.txt" || fail "$what, killed at $step $n: the next start failed" "$data/after.txt"
            got=$(grep '^report \(players\|score\|result\)' "$data/after.txt")
            if [ "$got" != "$want" ]; then
                echo "the folder after the kill: $left"
                echo "expected:"
                echo "$want"
                fail "$what, killed at $step $n: the next start lost progress" "$data/after.txt"
            fi
            holds_last_save || fail "$what, killed at $step $n: the last save is in no file of the folder" \
                "$data/after.txt"
            [ "$(cat "$data/elsewhere")" = "not a save of the game" ] ||
                fail "$what, killed at $step $n: the file out of the folder changed" "$data/after.txt"
            [ -e "$data/nowhere" ] && fail "$what, killed at $step $n: a file was made out of the folder" \
                "$data/after.txt"
        done
        # The run that met no such step put the file back and kept the damaged one aside (or
        # wrote the copy again).
        [ "$(grep '^report \(players\|score\|result\)' "$trace")" = "$want" ] ||
            fail "$what: the start that was not killed lost progress" "$trace"
        case "$what" in
            profile | mend) kept="$user/user1.damaged" ;;
            copy) cmp -s "$user/user1" "$user/user1.good" || fail "copy: not written again" "$trace"
                kept="$user/user1" ;;
            list) kept="$user/settings.dat.damaged" ;;
            missing) cmp -s "$user/user1" "$user/user1.good" || fail "missing: not written again" "$trace"
                kept="$user/user1" ;;
            full) cmp -s "$user/user1.damaged-50" "$data/damaged" || fail "full: the oldest kept name not given up" "$trace"
                grep -qx "kept 49" "$user/user1.damaged-49" || fail "full: another kept file given up" "$trace"
                kept="$user/user1.damaged-50" ;;
            linked) [ -L "$user/user1" ] && fail "linked: the link under the profile's name stayed" "$trace"
                cmp -s "$user/user1" "$user/user1.good" || fail "linked: not written again" "$trace"
                kept="$user/user1" ;;
            ahead) cmp -s "$user/user1.good.damaged" "$data/whole/user1" ||
                    fail "ahead: the copy further along was not kept aside" "$trace"
                cmp -s "$user/user1" "$user/user1.good" || fail "ahead: the copy not written again" "$trace"
                kept="$user/user1.good.damaged" ;;
            keptlinks) [ -L "$user/user1.damaged" ] && fail "keptlinks: the link under the kept name stayed" "$trace"
                kept="$user/user1.damaged" ;;
        esac
        [ -f "$kept" ] || fail "$what: the damaged file was not kept aside" "$trace"
    done
done
[ "$kills" -ge 16 ] || { echo "FAILED: only $kills kills: the steps were not met"; exit 1; }
echo "a start killed at each of $kills steps of putting back a file without second names lost nothing: ok"
