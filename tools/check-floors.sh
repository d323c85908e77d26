#!/usr/bin/env bash
# Fails when a source file reaches a folder on a higher floor than its own, or a folder
# beside it on the same floor: by including one of its headers, or by declaring ahead
# (`class X;`, `struct X;`) a class that only such a folder defines. The floors, bottom to
# top, are listed below; a folder may reach itself and every folder on a floor below.
# Usage: tools/check-floors.sh [ROOT]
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

status=0

# grep answers 1 when it finds nothing: for this check that is no failure.
{ grep -rnE '^[[:space:]]*#[[:space:]]*include "[A-Za-z_]+/' "${existing[@]}" \
    --include='*.h' --include='*.cpp' || true; } |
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
}' || status=1

# Declarations ahead. A class counts as defined where a header of the tree defines it at
# the top level (`class X {`, `struct X : Base`, templates too); a name defined on several
# floors is allowed from the lowest of them. Names the tree does not define (SDL's, the
# standard library's, TinyXML's) are left alone, and so are nested declarations.
ident='[A-Za-z_][A-Za-z0-9_]*'
{
    { grep -roE "^(template[^;{]*>[[:space:]]*)?(class|struct)[[:space:]]+$ident([[:space:]]+final)?[[:space:]]*([:{]|\$)" \
        "${existing[@]}" --include='*.h' || true; } |
        sed -E "s/^([^:]+):(template[^;{]*>[[:space:]]*)?(class|struct)[[:space:]]+($ident).*/def \1 \4/"
    { grep -rnE "^(template[^;{]*>[[:space:]]*)?(class|struct)[[:space:]]+$ident[[:space:]]*;" \
        "${existing[@]}" --include='*.h' --include='*.cpp' || true; } |
        sed -E "s/^([^:]+):([0-9]+):(template[^;{]*>[[:space:]]*)?(class|struct)[[:space:]]+($ident).*/ahead \1:\2 \5/"
} |
awk -v table="$floors" '
BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) floor[f[1]] = f[2]
}
function folder(path,    parts) { split(path, parts, "/"); return parts[1] }
$1 == "def" {
    d = folder($2)
    if (!(($3) in lowest) || floor[d] + 0 < floor[lowest[$3]] + 0) lowest[$3] = d
    where[$3 SUBSEP d] = 1
    next
}
$1 == "ahead" { aheads[++count] = $2 " " $3 }
END {
    for (i = 1; i <= count; i++) {
        split(aheads[i], a, " ")
        place = a[1]; name = a[2]
        if (!(name in lowest)) continue
        own = folder(place)
        if ((name SUBSEP own) in where) continue
        checked++
        home = lowest[name]
        if (floor[home] + 0 >= floor[own] + 0) {
            printf "%s declares %s ahead, a class of %s/ (floor %d), not below its own floor %d\n",
                place, name, home, floor[home], floor[own]
            bad++
        }
    }
    if (bad) exit 1
    printf "floors: %d declarations ahead of classes in other folders, every one points down\n", checked
}' || status=1

exit "$status"
