#!/usr/bin/env bash
# tools/test-binaries.sh on a made-up build folder whose test binaries are stand-ins that
# print as GoogleTest does: each test that fails run whole (or the test a binary stops in)
# is run once more alone and marked with what that run showed; a binary failing outside
# every test shows the end of its log; the script fails whenever a binary failed.
# Usage: test_binaries.sh TEST_BINARIES_SCRIPT
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/build/tests"
# stand_in NAME: a binary that runs the tests listed in WHOLE ("name:ok|fail|crash ...")
# when run whole, and those in ALONE when a filter names one of them, as GoogleTest prints.
stand_in() {
    local file="$work/build/tests/$1"
    shift
    {
        echo '#!/usr/bin/env bash'
        printf 'WHOLE=%q\nALONE=%q\nEND=%q\n' "$1" "$2" "${3:-0}"
        cat <<'BINARY'
tests=$WHOLE
if [ -n "${1:-}" ]; then
    filter=${1#--gtest_filter=}
    tests=""
    for entry in $ALONE; do [ "${entry%%:*}" = "$filter" ] && tests=$entry; done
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
