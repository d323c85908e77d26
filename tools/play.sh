#!/usr/bin/env bash
# Installs what is missing, builds the game optimised in build/ and starts it on the demo
# assets. Only what a player needs is built: the game and its asset generator, not the
# tests, the headless player or the benchmarks.
# The build is configured once, when build/ has no CMake cache yet; later starts only ask
# ninja, which finds nothing to do unless a source changed (and runs CMake again by itself
# when a CMake file did). The built game can also be started directly: build/kelvara-mahjong.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_BUILD_TESTS=OFF
fi
cmake --build build -j"$(nproc)" --target kelvara-mahjong
exec build/kelvara-mahjong
