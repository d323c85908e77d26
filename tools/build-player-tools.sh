#!/usr/bin/env bash
# Builds the headless player's tools in one of the two builds the tools use: build/,
# optimised, with the tests turned on (tools/play.sh turns them off again for its build),
# or build-tests/, the checked build (AddressSanitizer and UBSan), several times slower.
# -j sets how many compilers run at once (default: one per processor), for a machine that
# others share.
#
#   tools/build-player-tools.sh [-j JOBS] BUILD_DIR TARGET...   (-j3 and -j 3 alike)
set -euo pipefail
usage() {
    echo "build-player-tools: $1" >&2
    echo "usage: tools/build-player-tools.sh [-j JOBS] BUILD_DIR TARGET..." >&2
    exit 2
}
jobs=$(nproc)
case ${1:-} in
    -j) [ $# -ge 2 ] || usage "-j wants a value"; jobs=$2 && shift 2 ;;
    -j*) jobs=${1#-j} && shift ;;
esac
[[ $jobs =~ ^[1-9][0-9]*$ ]] || usage "-j wants a number of jobs above 0, not \"$jobs\""
[ $# -ge 2 ] || usage "a build folder and at least one target wanted"
cd "$(dirname "$0")/.."
build=$1
shift
if [ "$build" = build ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKM_BUILD_TESTS=ON >/dev/null
else
    # The checked build as tools/test.sh configures it (clang), so that neither starts it afresh.
    tools/configure-checked.sh build-tests >/dev/null
fi
cmake --build "$build" -j"$jobs" --target "$@"
