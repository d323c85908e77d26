#!/usr/bin/env bash
# Runs every test binary of a build whole: each binary's tests one after another in one
# process, in their order, several binaries side by side. CTest runs each test in a process
# of its own, which hides a test that leaves something behind (the profile, a setting, a
# global, a file) that a later test reads; here the later test sees it and fails.
# Each binary starts in the build folder with the environment CTest gives it (the test
# binaries take none of their own: tests/CMakeLists.txt). One line per binary; a failing
# binary's failed tests and the end of its log follow, and the script fails.
# Usage: tools/test-binaries.sh [-j JOBS] [BUILD_DIR]   (default: every core, build-tests)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
if [ "${1:-}" = -j ]; then jobs=$2; shift 2; fi
build=${1:-build-tests}
build=$(cd "$build" && pwd)
logs=$build/test-binaries
rm -rf "$logs"
mkdir -p "$logs"

# The GoogleTest binaries, one per subsystem folder: tests/test_<folder>. Largest first,
# so that the longest runs start first.
binaries=()
while IFS= read -r path; do binaries+=("$path"); done < <(
    find "$build/tests" -maxdepth 1 -type f -executable -name 'test_*' -printf '%s %p\n' | sort -rn | cut -d' ' -f2-)
[ ${#binaries[@]} -gt 0 ] || { echo "test-binaries: no test binary in $build/tests: build first"; exit 1; }

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
run_one() {
    local binary=$1 build=$2 logs=$3
    local name log start status=0
    name=$(basename "$binary")
    log=$logs/$name.log
    start=$(date +%s)
    (cd "$build" && "$binary" >"$log" 2>&1) || status=$?
    local seconds=$(($(date +%s) - start))
    local passed
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | tail -n 1)
    # Printed at once, so that binaries ending together do not mix their lines.
    local report
    if [ "$status" -eq 0 ]; then
        report="ok $name: ${passed:-0} tests passed whole in $seconds s"
    else
        report="!! $name: run whole, it ended with status $status after $seconds s (log: $log)"
        if grep -q '^\[  FAILED  \] [A-Za-z_0-9/.]* (' "$log"; then
            report+=$'\n'$(grep '^\[  FAILED  \] [A-Za-z_0-9/.]* (' "$log" | sed 's/^/   /')
        else
            report+=$'\n'$(tail -n 20 "$log" | sed 's/^/   | /')
        fi
    fi
    printf '%s\n' "$report"
    return "$status"
}
export -f run_one

status=0
printf '%s\n' "${binaries[@]}" | xargs -d '\n' -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3"' _ {} "$build" "$logs" ||
    status=1
[ "$status" -eq 0 ] && echo "test-binaries: ${#binaries[@]} binaries, every test passed run whole"
[ "$status" -eq 0 ] || echo "test-binaries: a test that passes alone failed run whole: see above"
exit $status
