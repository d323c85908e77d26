#!/usr/bin/env bash
# Counts the scene-object classes the factory knows (the RegisterObjectClass lines of
# scene/ObjectFactory.cpp and scene_objects/*/*Objects.cpp; a class may be entered under
# several type names), how many of them the demo rooms name (an <object type="..."> in
# assets/mainmenu.xml, assets/map.xml or assets/rooms/*.xml), and lists the others by their
# type names. Usage: tools/room-classes.sh
set -euo pipefail
cd "$(dirname "$0")/.."

registered=$(grep -hoE '^[[:space:]]+RegisterObjectClass<[A-Za-z0-9_]+>\("[A-Za-z0-9_]+"' \
                 scene/ObjectFactory.cpp scene_objects/*/*Objects.cpp |
             sed -E 's/.*<([A-Za-z0-9_]+)>\("([A-Za-z0-9_]+)"/\2 \1/' | sort)
# One record per element, so that an element written over several lines counts too.
used=$(awk 'BEGIN { RS = "<" }
            /^object[[:space:]]/ && match($0, /[[:space:]]type="[^"]*"/) {
                t = substr($0, RSTART, RLENGTH); sub(/^[[:space:]]type="/, "", t); sub(/"$/, "", t); print t
            }' assets/mainmenu.xml assets/map.xml assets/rooms/*.xml | sort -u)

classes=$(cut -d' ' -f2 <<<"$registered" | sort -u)
named=$(join <(echo "$registered") <(echo "$used") | cut -d' ' -f2 | sort -u)
unnamed=$(comm -23 <(echo "$classes") <(echo "$named"))
echo "$(wc -l <<<"$classes") scene-object classes under $(wc -l <<<"$registered") type names;" \
     "the rooms name $(grep -c . <<<"$named" || true), $(grep -c . <<<"$unnamed" || true) are in no room:"
# Each class in no room by its type names, the first one alphabetically leading.
join -1 2 -2 1 <(sort -k2 <<<"$registered") <(echo "$unnamed") |
    awk '{ names[$1] = names[$1] (names[$1] == "" ? "" : ", ") $2 }
         END { for (c in names) { n = names[c]; sub(/, /, " (also ", n); print n (n ~ /also/ ? ")" : "") } }' | sort
