#!/usr/bin/env bash
# tools/fuzz.sh on a small made-up tree whose harnesses are stand-ins printing what libFuzzer
# prints (-n: nothing is built): a clean run shows its inputs and speed whichever name this
# libFuzzer gives its statistics and however long its dictionary report, a crash and a run
# of no input fail the run, and every harness of the tree is found without a list.
# Usage: fuzz_script.sh FUZZ_SCRIPT
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir -p "$work/tools" "$work/tests/fuzz" "$work/build-fuzz/tests/fuzz"
cp "$script" "$work/tools/fuzz.sh"

# harness NAME STATUS LOG: a stand-in that prints LOG and exits with STATUS.
harness() {
    local name=$1 status=$2 log=$3
    printf '// stand-in\n' > "$work/tests/fuzz/fuzz_$name.cpp"
    printf '%s\n' "$log" > "$work/build-fuzz/tests/fuzz/fuzz_$name.log"
    printf '#!/usr/bin/env bash\ncat "%s"\nexit %s\n' "$work/build-fuzz/tests/fuzz/fuzz_$name.log" "$status" \
        > "$work/build-fuzz/tests/fuzz/fuzz_$name"
    chmod +x "$work/build-fuzz/tests/fuzz/fuzz_$name"
}

dictionary=$(for i in $(seq 1 30); do printf '"KEY%d" # Uses: 1\n' "$i"; done)
harness clean 0 "INFO: Seed: 1
#9	INITED cov: 1581 ft: 5923 corp: 5/5695b exec/s: 9 rss: 332Mb
###### Recommended dictionary. ######
$dictionary
###### End of recommended dictionary. ######
Done 962 runs in 61 second(s)
stat::number_of_executed_units: 962
stat::average_exec_per_sec:     15
stat::new_units_added:          346
stat::slowest_unit_time_sec:    2
stat::peak_rss_mb:              639"
harness older 0 "Done 5000 runs in 10 second(s)
stat::number_of_executed_runs: 5000
stat::average_exec_per_sec:     500
stat::new_units_added:          12
stat::slowest_unit_time_sec:    0
stat::peak_rss_mb:              80"
harness crash 1 "#120	NEW    cov: 10 ft: 10 corp: 3/10b exec/s: 60 rss: 90Mb
==42==ERROR: AddressSanitizer: heap-buffer-overflow on address 0x602000000011
SUMMARY: AddressSanitizer: heap-buffer-overflow Reader.cpp:10 in Read
artifact_prefix='x/'; Test unit written to x/crash-1234
stat::number_of_executed_units: 121
stat::average_exec_per_sec:     60"
harness silent 0 "INFO: Seed: 1"

# expect CASE pass|fail ARGS -- LINES...: runs the script with ARGS; each LINE must be in its
# output.
expect() {
    local what=$1 want=$2
    shift 2
    local args=()
    while [ "$1" != "--" ]; do args+=("$1"); shift; done
    shift
    local out rc
    out=$(cd "$work" && bash tools/fuzz.sh -n -t 1 "${args[@]}" 2>&1)
    rc=$?
    local bad=""
    if [ "$want" = pass ] && [ "$rc" -ne 0 ]; then bad="it failed ($rc)"; fi
    if [ "$want" = fail ] && [ "$rc" -eq 0 ]; then bad="it passed"; fi
    for line in "$@"; do grep -qF -- "$line" <<<"$out" || bad="${bad:+$bad; }no \"$line\""; done
    if [ -n "$bad" ]; then
        echo "FAIL $what: $bad:"; echo "$out"; failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

expect "a clean run shows its inputs and speed" pass clean -- \
    "ok clean: 962 inputs run in 61 s, 15 inputs/s, 346 new, slowest 2 s, peak 639 MB"
expect "an older libFuzzer's names of the statistics" pass older -- "ok older: 5000 inputs run in 10 s, 500 inputs/s"
expect "a crash fails the run with the sanitizer's lines" fail crash -- \
    "!! crash stopped with status 1 (121 inputs run, 60 inputs/s" "SUMMARY: AddressSanitizer: heap-buffer-overflow" \
    "Test unit written to x/crash-1234"
expect "a run of no input fails the run" fail silent -- "!! silent ran no input (no inputs run"
expect "every harness of the tree, one line each at the end" fail -- "== all harnesses, 1 s each:" \
    "ok clean: 962 inputs run" "ok older: 5000 inputs run" "!! crash stopped" "!! silent ran no input"
expect "side by side, the same lines" fail -j 2 -- "== all harnesses, 1 s each:" "ok clean: 962 inputs run" \
    "!! crash stopped" "!! silent ran no input"
expect "the list names every harness file" pass -l -- "clean" "crash" "older" "silent"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
