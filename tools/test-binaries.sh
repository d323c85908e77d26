#!/usr/bin/env bash
# Runs every test binary of a build whole: each binary's tests one after another in one
# process, in their order, several binaries side by side. CTest runs each test in a process
# of its own, which hides a test that leaves something behind (the profile, a setting, a
# global, a file) that a later test reads; here the later test sees it and fails.
# Each binary starts in the build folder with the environment CTest gives it (the test
# binaries take none of their own: tests/CMakeLists.txt). One line per binary; a failing
# binary's failed tests follow (or the test it stopped in, or the end of its log), each run
# once more alone, in a process of its own, and marked with what that run showed: "fails
# alone too" (the test fails by itself) or "passes alone" (it fails only after the tests
# before it: something they leave behind). The script fails either way.
# --leave-out PATTERN (a GoogleTest filter pattern, as many as wanted) leaves the tests it
# names out of every binary's run, for tests that another pass runs already.
# Usage: tools/test-binaries.sh [-j JOBS] [--leave-out PATTERN]... [BUILD_DIR]
#   (default: every core, the repository's build-tests/; BUILD_DIR, when given, is taken
#   from where the script is run; -j3 and -j 3 alike, anywhere among the arguments)
set -euo pipefail
usage() {
    echo "test-binaries: $1" >&2
    echo "usage: tools/test-binaries.sh [-j JOBS] [--leave-out PATTERN]... [BUILD_DIR]" >&2
    exit 2
}
jobs=$(nproc)
build=""
left_out=""
while [ $# -gt 0 ]; do
    case $1 in
        -j | --leave-out)
            [ $# -ge 2 ] || usage "$1 wants a value"
            if [ "$1" = -j ]; then jobs=$2; else left_out+=${left_out:+:}$2; fi
            shift 2
            ;;
        -j*) jobs=${1#-j} && shift ;;
        -*) usage "unknown option $1" ;;
        *)
            [ -z "$build" ] || usage "one build folder only ($build, $1)"
            build=$1 && shift
            ;;
    esac
done
[[ $jobs =~ ^[1-9][0-9]*$ ]] || usage "-j wants a number of jobs above 0, not \"$jobs\""
# A build folder given is taken from where the script is run, as any command takes a path;
# without one, the repository's build-tests/.
build=${build:-$(dirname "$0")/../build-tests}
[ -d "$build" ] || usage "no build folder $build"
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
    local binary=$1 build=$2 logs=$3 left_out=$4
    local name log start status=0
    name=$(basename "$binary")
    log=$logs/$name.log
    start=$(date +%s)
    (cd "$build" && "$binary" ${left_out:+"--gtest_filter=-$left_out"} >"$log" 2>&1) || status=$?
    local seconds=$(($(date +%s) - start))
    local passed
    passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\{0,1\}\..*/\1/p' "$log" | tail -n 1)
    # Printed at once, so that binaries ending together do not mix their lines.
    local report
    if [ "$status" -eq 0 ]; then
        report="ok $name: ${passed:-0} tests passed whole in $seconds s"
    else
        report="!! $name: run whole, it ended with status $status after $seconds s (log: $log)"
        # The tests that failed, and the one that was running when the process stopped.
        local tests
        tests=$(awk '$1 == "[" && $3 == "]" {
                name = $4; sub(/,$/, "", name)
                if ($2 == "RUN") { running = name; open = 1 }
                else if (name == running) open = 0
                if ($2 == "FAILED" && $NF ~ /^ms\)$/) failed[name] = 1
            }
            END {
                for (name in failed) print name
                if (open && !(running in failed)) print running "\tstopped"
            }' "$log" | sort)
        if [ -z "$tests" ]; then
            report+=$'\n'"   no test failed or stopped: the process failed outside every test (the end of its log):"
            report+=$'\n'$(tail -n 20 "$log" | sed 's/^/   | /')
        fi
        local test how alone count=0 kind
        while IFS=$'\t' read -r test how; do
            [ -n "$test" ] || continue
            count=$((count + 1))
            alone=$logs/$name.alone-$count.log
            if (cd "$build" && "$binary" --gtest_filter="$test" >"$alone" 2>&1) &&
                grep -q '^\[  PASSED  \] 1 test\.' "$alone"; then
                kind="passes alone: it fails only after the tests before it"
            elif grep -q '^\[==========\] 0 tests' "$alone"; then
                kind="cannot be run alone (the filter finds no test; log: $alone)"
            else
                kind="fails alone too (log: $alone)"
            fi
            [ -z "$how" ] || test+=" (the process stopped in it)"
            report+=$'\n'"   $test: $kind"
        done <<<"$tests"
    fi
    printf '%s\n' "$report"
    return "$status"
}
export -f run_one

status=0
echo "test-binaries: ${#binaries[@]} binaries, $jobs at a time${left_out:+, leaving out $left_out}"
printf '%s\n' "${binaries[@]}" | xargs -d '\n' -P "$jobs" -I{} bash -c 'run_one "$1" "$2" "$3" "$4"' _ {} "$build" "$logs" \
    "$left_out" || status=1
[ "$status" -eq 0 ] && echo "test-binaries: ${#binaries[@]} binaries, every test passed run whole"
[ "$status" -eq 0 ] || echo "test-binaries: tests failed run whole, each marked above as failing alone too or passing alone"
exit $status
