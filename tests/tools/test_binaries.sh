#!/usr/bin/env bash
# tools/test-binaries.sh on a made-up build folder whose test binaries are stand-ins that
# print as GoogleTest does: each test that fails run whole (or the test a binary stops in)
# is run once more alone and marked with what that run showed; a binary failing outside
# every test shows the end of its log; the script fails whenever a binary failed. -j is
# taken in each spelling and place and runs that many binaries at once; --leave-out leaves
# tests out of the whole runs; a relative build folder is taken from where the script is
# run; a wrong argument stops the script before any binary runs.
# Usage: test_binaries.sh TEST_BINARIES_SCRIPT
set -uo pipefail
script=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/build/tests"
# stand_in [-C BUILD] NAME WHOLE ALONE [END]: a binary that runs the tests listed in WHOLE
# ("name:ok|fail|crash|meet ...") when run whole, those of them a negative filter
# ("-PATTERN:PATTERN") leaves, and those in ALONE when a filter names one of them, as
# GoogleTest prints. A "meet" test passes once $MEET holds a file of each of $MEET_COUNT
# such tests (each leaves one there), and fails when they have not all run at once within
# 10 s.
stand_in() {
    local build="$work/build"
    if [ "$1" = -C ]; then build=$2 && shift 2; fi
    mkdir -p "$build/tests"
    local file="$build/tests/$1"
    shift
    {
        echo '#!/usr/bin/env bash'
        printf 'WHOLE=%q\nALONE=%q\nEND=%q\n' "$1" "$2" "${3:-0}"
        cat <<'BINARY'
tests=$WHOLE
if [ -n "${1:-}" ]; then
    filter=${1#--gtest_filter=}
    tests=""
    if [ "${filter#-}" != "$filter" ]; then
        IFS=: read -ra patterns <<<"${filter#-}"
        for entry in $WHOLE; do
            kept=$entry
            for pattern in "${patterns[@]}"; do [[ ${entry%%:*} == $pattern ]] && kept=""; done
            tests+=${kept:+ $kept}
        done
    else
        for entry in $ALONE; do [ "${entry%%:*}" = "$filter" ] && tests=$entry; done
    fi
fi
count=0
for entry in $tests; do count=$((count + 1)); done
echo "[==========] Running $count tests from 1 test suite."
failed=0
for entry in $tests; do
    name=${entry%%:*}
    echo "[ RUN      ] $name"
    case ${entry#*:} in
        ok) echo "[       OK ] $name (1 ms)" ;;
        fail) echo "[  FAILED  ] $name, where GetParam() = 2 (3 ms)"; failed=$((failed + 1)) ;;
        crash) echo "AddressSanitizer: SEGV"; exit 134 ;;
        meet)
            touch "$MEET/$name"
            for ((wait = 0; wait < 1000; wait++)); do
                [ "$(find "$MEET" -type f | wc -l)" -ge "$MEET_COUNT" ] && break
                sleep 0.01
            done
            if [ "$wait" -lt 1000 ]; then echo "[       OK ] $name (1 ms)"; else
                echo "[  FAILED  ] $name (10000 ms)"; failed=$((failed + 1))
            fi
            ;;
    esac
done
echo "[==========] $count tests from 1 test suite ran. (5 ms total)"
if [ "$failed" -eq 0 ]; then
    echo "[  PASSED  ] $count test$([ "$count" -eq 1 ] || echo s)."
    echo "leak report at exit"
    exit "$END"
fi
echo "[  FAILED  ] $failed tests, listed below:"
for entry in $tests; do [ "${entry#*:}" = fail ] && echo "[  FAILED  ] ${entry%%:*}, where GetParam() = 2"; done
exit 1
BINARY
    } >"$file"
    chmod +x "$file"
}
stand_in test_after "A.First:ok A.Second:fail A.Third:fail" "A.Second:ok A.Third:fail"
stand_in test_stops "B.First:ok B.Stops:crash B.Never:ok" "B.Stops:ok"
stand_in test_leaks "C.First:ok" "C.First:ok" 1
stand_in test_passes "D.First:ok D.Second:ok" ""

out=$(bash "$script" -j 2 "$work/build" 2>&1)
rc=$?
check() {
    if grep -qF -- "$2" <<<"$out"; then echo "ok   $1"; else
        echo "FAIL $1: no line \"$2\""; failures=$((failures + 1))
    fi
}
check "a test failing only after others passes alone" "   A.Second: passes alone: it fails only after the tests before it"
check "a test failing by itself fails alone too" "   A.Third: fails alone too"
check "the test a binary stops in is run alone" "   B.Stops (the process stopped in it): passes alone"
check "a binary failing outside every test shows its log's end" "   | leak report at exit"
check "a binary that passes whole" "ok test_passes: 2 tests passed whole"
if [ "$rc" -eq 0 ]; then echo "FAIL the script passed with failing binaries"; failures=$((failures + 1)); fi
if grep -q "A.First\|B.Never\|C.First:\|cannot be run alone" <<<"$out"; then
    echo "FAIL a test that passed, or a line that names no test, was reported"; failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || { echo "$out"; echo "$failures case(s) failed"; exit 1; }

# -j in each spelling and place, with one processor reported (a stand-in nproc): three
# binaries whose tests pass only while all three run at once.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho 1\n' >"$work/bin/nproc"
chmod +x "$work/bin/nproc"
for name in one two three; do stand_in -C "$work/meet" "test_$name" "M.$name:meet" ""; done
stand_in -C "$work/meet" test_costly "E.Kept:ok E.Costly:fail E.Also:fail" ""
export MEET_COUNT=3
runs=0
for args in "-j3 $work/meet" "-j 3 $work/meet" "$work/meet -j 3" "$work/meet -j3"; do
    runs=$((runs + 1))
    export MEET="$work/met-$runs"
    mkdir -p "$MEET"
    # shellcheck disable=SC2086  # the arguments are split as a shell would split them
    out=$(PATH="$work/bin:$PATH" bash "$script" $args --leave-out 'E.Cost*' --leave-out E.Also 2>&1)
    rc=$?
    if [ "$rc" -ne 0 ] || ! grep -qF "4 binaries, 3 at a time" <<<"$out" ||
        ! grep -qF "ok test_costly: 1 tests passed whole" <<<"$out"; then
        echo "FAIL $args: not three binaries at a time, or the tests left out ran (status $rc)"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok   $args"
    fi
done

# A relative build folder is taken from where the script is run, not from the repository.
stand_in -C "$work/relative" test_here "R.Here:ok" ""
out=$(cd "$work" && bash "$script" -j 1 relative 2>&1)
rc=$?
if [ "$rc" -eq 0 ] && grep -qF "ok test_here: 1 tests passed whole" <<<"$out"; then
    echo "ok   a relative build folder from where the script is run"
else
    echo "FAIL a relative build folder was not taken from where the script is run (status $rc)"
    echo "$out"
    failures=$((failures + 1))
fi

# A wrong argument stops the script before any binary runs.
for args in "-j" "-jx" "-j 0" "-j3 --leave-out" "--jobs 3" "$work/meet $work/meet"; do
    # shellcheck disable=SC2086
    out=$(bash "$script" $args 2>&1)
    rc=$?
    if [ "$rc" -eq 2 ] && grep -q "^usage:" <<<"$out" && ! grep -q "^ok \|^!! " <<<"$out"; then
        echo "ok   refused: $args"
    else
        echo "FAIL not refused (status $rc): $args"
        echo "$out"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
