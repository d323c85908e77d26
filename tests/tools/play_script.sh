#!/usr/bin/env bash
# tools/play.sh configures the build once: on a made-up tree (a one-file program named as
# the game, built by the real CMake and ninja; the package check stood in for), the first
# start configures, builds and starts the program; a second start configures nothing and
# builds nothing (the cache and the program keep their times) and starts it; a changed
# source is built again without configuring; a build folder without a cache is configured.
# Usage: play_script.sh PLAY_SCRIPT
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

tree="$work/tree"
mkdir -p "$tree/tools"
cp "$script" "$tree/tools/play.sh"
printf '#!/usr/bin/env bash\necho "packages checked"\n' > "$tree/tools/install-deps.sh"
chmod +x "$tree/tools/install-deps.sh"
cat > "$tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(made_up C)
add_executable(kelvara-mahjong main.c)
CMAKE
printf '#include <stdio.h>\nint main(void) { puts("game started"); return 0; }\n' > "$tree/main.c"

# play NAME: runs tools/play.sh from elsewhere; its output is kept as $work/NAME.txt.
play() {
    (cd "$work" && bash "$tree/tools/play.sh") > "$work/$1.txt" 2>&1 || fail "$1: play.sh failed: $(tail -5 "$work/$1.txt")"
    grep -q '^game started$' "$work/$1.txt" || fail "$1: the program was not started"
}
# Modification times to the nanosecond.
stamp() { stat -c %y "$tree/build/CMakeCache.txt" "$tree/build/kelvara-mahjong" 2> /dev/null; }

play first
[ -f "$tree/build/CMakeCache.txt" ] || fail "first: no build configured"
grep -q "Configuring done" "$work/first.txt" || fail "first: CMake did not configure"
before=$(stamp)

play second
grep -q "Configuring" "$work/second.txt" && fail "second: CMake configured again: $(cat "$work/second.txt")"
grep -q "Linking" "$work/second.txt" && fail "second: the program was built again"
[ "$(stamp)" = "$before" ] || fail "second: the cache or the program changed"

echo '/* changed */' >> "$tree/main.c"
play changed
grep -q "Configuring" "$work/changed.txt" && fail "changed source: CMake configured again"
grep -q "Linking" "$work/changed.txt" || fail "changed source: the program was not built again"

rm "$tree/build/CMakeCache.txt"
play no-cache
grep -q "Configuring done" "$work/no-cache.txt" || fail "no cache: CMake did not configure"

[ "$failures" -eq 0 ] || exit 1
echo "play.sh: configured once, started without configuring or building on a built tree: ok"
