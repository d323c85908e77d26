#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UBSan in
# build-tests/, and runs the whole test suite: unit and headless game tests first,
# then the desktop end-to-end tests in a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKM_SANITIZE=ON
cmake --build build-tests -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-tests --output-on-failure -j"$jobs" -LE e2e
# A real X window: the GL path's driver allocations are not ours to leak-check.
if ctest --test-dir build-tests -N -L e2e | grep -q "Total Tests: [1-9]"; then
    ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s "-screen 0 1360x768x24" \
        ctest --test-dir build-tests --output-on-failure -L e2e
fi
