#!/usr/bin/env bash
# A tip shows once per player: the first game shows the hint tip and the help page of the
# usual game; a second start of the game on the same user folder, the same player and the
# same level shows neither again.
set -u
source "$(dirname "$0")/common.bash"
play "$data/first.txt" --stage 0 --level 0 --frame-ms 48 --user-dir "$data/user" || exit 1
grep -q '^name window' "$data/first.txt" || fail "the first start asked for no name" "$data/first.txt"
grep -q '^tip shown id=9$' "$data/first.txt" || fail "the first game showed no hint tip" "$data/first.txt"
grep -q '^close popup 333$' "$data/first.txt" || fail "the first game showed no help page" "$data/first.txt"
play "$data/second.txt" --stage 0 --level 0 --frame-ms 48 --user-dir "$data/user" || exit 1
grep -q '^name window' "$data/second.txt" && fail "the second start asked for a name again" "$data/second.txt"
grep -q '^player Player ' "$data/second.txt" || fail "the second start lost the player" "$data/second.txt"
grep -q '^tip shown' "$data/second.txt" && fail "a tip showed again after the restart" "$data/second.txt"
grep -q '^close popup 333$' "$data/second.txt" && fail "the help page showed again after the restart" "$data/second.txt"
grep -q '^level ended won=1' "$data/second.txt" || fail "the second game did not end" "$data/second.txt"
echo "tips once per player across restarts: ok"
