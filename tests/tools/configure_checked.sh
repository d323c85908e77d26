#!/usr/bin/env bash
# The checked build's configure (tools/configure-checked.sh) on a small made-up tree: a fresh
# folder, one configured before with gcc (the sanitizers on, which CMake alone would drop on
# the change of compiler), and one configured with clang already, whose other settings stay.
# Each must end configured with clang and the sanitizers. Usage: configure_checked.sh CONFIGURE_CHECKED_SCRIPT
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
mkdir -p "$work/tree/tools"
cp "$script" "$work/tree/tools/configure-checked.sh"
cat > "$work/tree/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(Tree LANGUAGES C CXX)
option(KM_SANITIZE "" OFF)
option(KM_WERROR "" OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
CMAKE

# check CASE BUILD [KEPT_SETTING]: the folder's cache names clang, the sanitizers and the
# Debug build (and the setting given before, when named).
check() {
    local cache="$work/tree/$2/CMakeCache.txt" want
    for want in '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++$' '^CMAKE_C_COMPILER:[A-Z]*=.*clang$' \
                '^KM_SANITIZE:BOOL=ON$' '^CMAKE_BUILD_TYPE:STRING=Debug$' ${3:+"^$3\$"}; do
        if ! grep -q "$want" "$cache" 2> /dev/null; then
            echo "FAIL $1: the cache holds no line $want"
            grep -E '^(CMAKE_C_COMPILER|CMAKE_CXX_COMPILER|KM_SANITIZE|KM_WERROR|CMAKE_BUILD_TYPE):' "$cache"
            failures=$((failures + 1))
        fi
    done
}

cd "$work/tree"
tools/configure-checked.sh > "$work/out.txt" 2>&1 || { cat "$work/out.txt"; echo "FAIL fresh: the configure failed"; exit 1; }
check "fresh (build-tests)" build-tests

# The checked build as it was configured with gcc: CMake, seeing the compiler change, starts
# the folder afresh by itself and loses the settings given with the change.
cmake -S . -B gcc-first -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_SANITIZE=ON -DKM_WERROR=ON \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ > /dev/null ||
    { echo "FAIL: the gcc folder was not configured"; exit 1; }
tools/configure-checked.sh gcc-first -DKM_WERROR=ON > "$work/out.txt" 2>&1 ||
    { cat "$work/out.txt"; echo "FAIL gcc first: the configure failed"; exit 1; }
grep -q "configured with another compiler" "$work/out.txt" || { echo "FAIL gcc first: no line told of it"; failures=$((failures + 1)); }
check "gcc first" gcc-first 'KM_WERROR:BOOL=ON'

# Configured with clang already: the cache is kept, and what it was given before with it.
tools/configure-checked.sh gcc-first > "$work/out.txt" 2>&1 ||
    { cat "$work/out.txt"; echo "FAIL again: the configure failed"; exit 1; }
grep -q "configured with another compiler" "$work/out.txt" && { echo "FAIL again: a clang folder's cache was removed"; failures=$((failures + 1)); }
check "again" gcc-first 'KM_WERROR:BOOL=ON'

[ "$failures" -eq 0 ] || exit 1
echo "configure-checked: a fresh folder, a gcc folder and a clang one all configured with clang and the sanitizers: ok"
