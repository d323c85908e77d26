#!/usr/bin/env bash
# Configures the checked build (AddressSanitizer and UBSan, compiled by clang) in build-tests/,
# or the folder given; further arguments go to cmake. A folder configured before with another
# compiler loses its cache first: CMake would start it afresh by itself on seeing the new
# compiler, and drop every setting given on this line with the old cache, the sanitizers
# among them, so that the tests would run on an unchecked build and pass.
#
#   tools/configure-checked.sh [BUILD_DIR] [CMAKE_ARGS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-tests
if [ $# -gt 0 ] && [[ $1 != -* ]]; then
    build=$1
    shift
fi
cache="$build/CMakeCache.txt"
if [ -f "$cache" ] && ! { grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=\(.*/\)\?clang++$' "$cache" &&
                          grep -q '^CMAKE_C_COMPILER:[A-Z]*=\(.*/\)\?clang$' "$cache"; }; then
    echo "configure-checked: $build was configured with another compiler: its cache is removed"
    rm -rf "$cache" "$build/CMakeFiles"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_SANITIZE=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "$@"
grep -q '^KM_SANITIZE:BOOL=ON$' "$cache" ||
    { echo "configure-checked: $build is not configured with the sanitizers" >&2; exit 1; }
