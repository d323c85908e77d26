#!/usr/bin/env bash
# Installs what is missing, builds the game optimised in build/ and starts it on the demo
# assets. Only what a player needs is built: the game and its asset generator, not the
# tests, the headless player or the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)" --target kelvara-mahjong
exec build/kelvara-mahjong
