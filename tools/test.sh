#!/usr/bin/env bash
# Checks that every include points down a floor, installs what is missing, builds
# everything with clang, AddressSanitizer and UBSan in build-tests/, has gcc check the
# sources once more (syntax only, warnings as errors), and runs the whole test suite: unit and
# headless game tests first, then every test binary once more run whole (all its tests in
# one process, in order), then the desktop end-to-end tests in a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
# No include may point up a floor: checked first, it needs no build.
tools/check-floors.sh
tools/install-deps.sh
# Two jobs more than processors, as ninja runs by default: a compiler or a test waiting on
# the disk or on a child of its own leaves no processor idle, and on a machine that others
# load the suite keeps a fairer part of the processors, which the scheduler shares out by
# runnable task (with 15 busy loops on five processors, 7 jobs get a third more than 5).
jobs=$(( $(nproc) + 2 ))
# Warnings are errors here: the build stays free of them. clang compiles the checked build
# in half of gcc's time (the tests' sources most of all); a folder configured before with
# another compiler loses its cache first, as CMake alone would drop the sanitizers with it.
tools/configure-checked.sh build-tests -DKM_WERROR=ON
# gcc warns where clang does not: every source but the tests' is compiled once more with
# it, syntax only, warnings as errors, from the compile database the configure just wrote.
SYNTAX_CXX=g++ SYNTAX_JOBS=$jobs tools/syntax-pass.sh build-tests
cmake --build build-tests -j"$jobs"
# A function or global declared by hand reaches a higher floor without an include: the
# built objects show which floor defines each symbol they use.
tools/check-floors.sh --objects build-tests
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-tests --output-on-failure -j"$jobs" -LE e2e
# CTest runs each test in a process of its own; each test binary is run whole as well, its
# tests in order in one process, so that a test leaving something behind that a later
# one reads fails here (binaries side by side). Left out: the random player's runs of each
# game type and the one-bit flips of every profile it saves (the runs half of test_board's
# time, which bounded this whole pass), which CTest ran just above, each game
# type in a process of its own, the run playing its many boards one after another in it.
tools/test-binaries.sh -j "$jobs" --leave-out 'EveryGameType/RandomPlayerSaves.*' \
    --leave-out 'EveryGameType/RandomPlayerTest.*' build-tests
# Real X windows: each desktop test starts its own virtual display (Xvfb) of the size it
# needs, so they run side by side.
if ctest --test-dir build-tests -N -L e2e | grep -q "Total Tests: [1-9]"; then
    ctest --test-dir build-tests --output-on-failure -j"$jobs" -L e2e
fi
