#!/usr/bin/env bash
# Builds the headless player's tools in one of the two builds the tools use: build/,
# optimised, with the tests turned on (tools/play.sh turns them off again for its build),
# or build-tests/, the checked build (AddressSanitizer and UBSan), several times slower.
#
#   tools/build-player-tools.sh BUILD_DIR TARGET...
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
shift
if [ "$build" = build ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_BUILD_TESTS=ON >/dev/null
else
    cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_SANITIZE=ON >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target "$@"
