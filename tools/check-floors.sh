#!/usr/bin/env bash
# Fails when a source file includes a folder on a higher floor than its own, or a folder
# beside it on the same floor. The floors, bottom to top, are listed below; a folder may
# include itself and every folder on a floor below. Usage: tools/check-floors.sh [ROOT]
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# folder floor
floors='
OrvaneCommon 0
constants 0
core 1
render 2
graphics 3
ui 4
video 4
scene 5
scene_objects 6
mahjong 6
progress 7
board 8
screens 9
app 10
'

folders=$(awk 'NF == 2 { print $1 }' <<<"$floors")
existing=()
for f in $folders; do [ -d "$f" ] && existing+=("$f"); done

grep -rnE '^[[:space:]]*#[[:space:]]*include "[A-Za-z_]+/' "${existing[@]}" \
    --include='*.h' --include='*.cpp' |
awk -v table="$floors" '
BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) floor[f[1]] = f[2]
}
{
    file = substr($0, 1, index($0, ":") - 1)
    split(file, parts, "/"); own = parts[1]
    match($0, /#[[:space:]]*include "[A-Za-z_]+\//)
    inc = substr($0, RSTART, RLENGTH); sub(/.*"/, "", inc); sub(/\/$/, "", inc)
    if (inc == own || !(inc in floor)) next
    checked++
    if (floor[inc] + 0 >= floor[own] + 0) {
        printf "%s includes %s/ (floor %d), not below its own floor %d\n", file, inc, floor[inc], floor[own]
        bad++
    }
}
END {
    if (bad) exit 1
    printf "floors: %d includes between folders, every one points down\n", checked
}'
