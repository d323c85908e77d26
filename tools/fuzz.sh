#!/usr/bin/env bash
# Fuzzes the readers of outside data with libFuzzer: builds the harnesses of tests/fuzz with
# clang, AddressSanitizer and UBSan in build-fuzz/, then runs one, several or all of them
# for a number of seconds each. New inputs go to build-fuzz/fuzz-corpus/<harness>/, crashes,
# hangs and leaks to build-fuzz/fuzz-artifacts/<harness>/.
#
#   tools/fuzz.sh [-t SECONDS] [-j JOBS] [-l] [HARNESS...]
#     -t  seconds per harness (default 60)
#     -j  harnesses fuzzed at the same time (default 1)
#     -l  list the harnesses and exit
#   HARNESS is a name such as "cursors" (tests/fuzz/fuzz_cursors.cpp); none means all.
#   FUZZ_BUILD_JOBS limits the build's parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=60
jobs=1
list=0
while getopts "t:j:lh" opt; do
    case $opt in
        t) seconds=$OPTARG ;;
        j) jobs=$OPTARG ;;
        l) list=1 ;;
        *) sed -n '2,13p' "$0"; exit 2 ;;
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
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKM_FUZZ=ON -DKM_SANITIZE=ON "${launcher[@]}" >/dev/null
targets=()
for name in "${harnesses[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$build" -j"${FUZZ_BUILD_JOBS:-$(nproc)}" --target "${targets[@]}" video_seeds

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
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" \
        "$corpus" "${generated[@]}" >"$build/fuzz-$name.log" 2>&1 || status=$?
    tail -n 12 "$build/fuzz-$name.log" | grep -E "stat::number_of_executed_runs|cov:|SUMMARY|ERROR|Test unit written" || true
    if [ "$status" -ne 0 ]; then
        echo "!! $name stopped with status $status; reproducer in $artifacts/"
        return 1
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
exit $failed
