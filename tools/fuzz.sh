#!/usr/bin/env bash
# Fuzzes the readers of outside data with libFuzzer: builds the harnesses of tests/fuzz with
# clang, AddressSanitizer and UBSan in build-fuzz/, then runs one, several or all of them
# for a number of seconds each. New inputs go to build-fuzz/fuzz-corpus/<harness>/, crashes,
# hangs and leaks to build-fuzz/fuzz-artifacts/<harness>/. Each harness ends with a line of
# its figures (inputs run, inputs a second, new inputs kept, slowest input, peak memory), and
# the run with a table of them all: a harness that ran no input fails the run like a crash.
#
#   tools/fuzz.sh [-t SECONDS] [-j JOBS] [-n] [-l] [HARNESS...]
#     -t  seconds per harness (default 60)
#     -j  harnesses fuzzed at the same time (default 1)
#     -n  no build: fuzz with the harnesses already built in build-fuzz/
#     -l  list the harnesses and exit
#   HARNESS is a name such as "cursors" (tests/fuzz/fuzz_cursors.cpp); none means all, and
#   every tests/fuzz/fuzz_<name>.cpp is one, with nothing to list anywhere.
#   FUZZ_BUILD_JOBS limits the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
jobs=1
list=0
build_first=1
while getopts "t:j:nlh" opt; do
    case $opt in
        t) seconds=$OPTARG ;;
        j) jobs=$OPTARG ;;
        n) build_first=0 ;;
        l) list=1 ;;
        *) sed -n '2,17p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

all=()
for source in tests/fuzz/fuzz_*.cpp; do
    name=$(basename "$source" .cpp)
    all+=("${name#fuzz_}")
done
if [ "$list" = 1 ]; then
    printf '%s\n' "${all[@]}"
    exit 0
fi
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=("${all[@]}")
for name in "${harnesses[@]}"; do
    [ -f "tests/fuzz/fuzz_$name.cpp" ] || { echo "no harness tests/fuzz/fuzz_$name.cpp" >&2; exit 2; }
done

build=build-fuzz
if [ "$build_first" = 1 ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DKM_FUZZ=ON -DKM_SANITIZE=ON "${launcher[@]}" >/dev/null
    targets=()
    for name in "${harnesses[@]}"; do targets+=("fuzz_$name"); done
    cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}" video_seeds
fi
for name in "${harnesses[@]}"; do
    [ -x "$build/tests/fuzz/fuzz_$name" ] || { echo "no harness $build/tests/fuzz/fuzz_$name built" >&2; exit 2; }
done

# Leaks are checked per input; UBSan findings stop the run like crashes.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

fuzz_one() {
    local name=$1
    # Absolute paths: a harness works in a folder of its own.
    local corpus=$PWD/$build/fuzz-corpus/$name
    local artifacts=$PWD/$build/fuzz-artifacts/$name
    mkdir -p "$corpus" "$artifacts"
    # Seeds encoded at build time (the video clips) join the kept corpus.
    local generated=()
    [ -d "$PWD/tests/fuzz/corpus/$name" ] && generated+=("$PWD/tests/fuzz/corpus/$name")
    [ -d "$PWD/$build/fuzz-seeds/$name" ] && generated+=("$PWD/$build/fuzz-seeds/$name")
    local dict=()
    local dictName
    dictName=$(sed -n 's|^// fuzz-dict:[[:space:]]*||p' "tests/fuzz/fuzz_$name.cpp" | head -n1)
    [ -n "$dictName" ] && dict=(-dict="$PWD/tests/fuzz/dict/$dictName")
    echo "== fuzzing $name for $seconds s (log: $build/fuzz-$name.log)"
    local status=0
    # -timeout is wall time: 30 s leaves a loaded machine room for the slowest seeds (a few
    # seconds when quiet) while still stopping on a real hang.
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
        -max_len=65536 -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" \
        "$corpus" "${generated[@]}" >"$build/fuzz-$name.log" 2>&1 || status=$?
    summarise "$name" "$status" "$build/fuzz-$name.log" "$artifacts" | tee "$build/fuzz-$name.result"
    grep -q '^ok ' "$build/fuzz-$name.result"
}

# One line for a harness's run from its log: "ok" with its figures, or "!!" with what went
# wrong (then the sanitizer's and libFuzzer's own lines about it). The log is read once: the
# final statistics (their names have changed between libFuzzer versions: either is taken)
# and the last "Done N runs in S second(s)" line.
summarise() {
    local name=$1 status=$2 log=$3 artifacts=$4
    local runs seconds speed added slowest memory
    read -r runs seconds speed added slowest memory < <(awk '
        function Stat(key) { return (key in stat) ? stat[key] : "" }
        /^Done [0-9]+ runs in [0-9]+ second/ { done = $2; doneSeconds = $5 }
        /^stat::[a-z_]+:[ \t]*[0-9]/ {
            key = $1; sub(/^stat::/, "", key); sub(/:.*/, "", key)
            value = $0; sub(/^[^:]*::[^:]*:[ \t]*/, "", value); sub(/[^0-9].*/, "", value)
            stat[key] = value
        }
        END {
            runs = done != "" ? done : Stat("number_of_executed_units")
            if (runs == "") runs = Stat("number_of_executed_runs")
            printf "%s %s %s %s %s %s\n", runs == "" ? "-" : runs, doneSeconds == "" ? "-" : doneSeconds,
                Stat("average_exec_per_sec") == "" ? "-" : Stat("average_exec_per_sec"),
                Stat("new_units_added") == "" ? "-" : Stat("new_units_added"),
                Stat("slowest_unit_time_sec") == "" ? "-" : Stat("slowest_unit_time_sec"),
                Stat("peak_rss_mb") == "" ? "-" : Stat("peak_rss_mb")
        }' "$log")
    [ "$runs" = - ] && runs=""
    [ "$seconds" = - ] && seconds=""
    local figures="${runs:-no} inputs run${seconds:+ in $seconds s}, ${speed/#-/?} inputs/s"
    figures+=", ${added/#-/?} new, slowest ${slowest/#-/?} s, peak ${memory/#-/?} MB"
    if [ "$status" -ne 0 ]; then
        echo "!! $name stopped with status $status ($figures); reproducer in $artifacts/"
        grep -E "^SUMMARY|ERROR|Test unit written|Slow unit|slow-unit|out-of-memory|timeout after" "$log" | head -n 8 || true
    elif [ -z "$runs" ] || [ "$runs" -eq 0 ]; then
        echo "!! $name ran no input ($figures): see $log"
    else
        echo "ok $name: $figures"
    fi
}

failed=0
running=0
for name in "${harnesses[@]}"; do
    if [ "$jobs" -le 1 ]; then
        fuzz_one "$name" || failed=1
    else
        fuzz_one "$name" &
        running=$((running + 1))
        if [ "$running" -ge "$jobs" ]; then
            wait -n || failed=1
            running=$((running - 1))
        fi
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done

# Every harness's line again, in order (harnesses run side by side print theirs mixed).
if [ "${#harnesses[@]}" -gt 1 ]; then
    echo "== all harnesses, $seconds s each:"
    for name in "${harnesses[@]}"; do head -n 1 "$build/fuzz-$name.result"; done
fi
exit $failed
