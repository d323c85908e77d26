#!/usr/bin/env bash
# The README's "Current figures" give every figure with the load it was measured at (and
# its date, never "this round" or "an earlier round"): the
# machine is shared, and the same build measures at twice the time under load. A figure
# set against the floor program is given as the game's lead over it in milliseconds as
# well as a ratio: the floor itself takes several times longer on one machine than on
# another, which swings the ratio while the lead stays.
# Usage: readme_figures.sh README.md
set -u
readme=$1
failures=0
table=$(awk '/^### Current figures/ { on = 1; next } on && /^#/ { exit } on && /^\|/' "$readme")
[ -n "$table" ] || { echo "FAIL: no table under \"### Current figures\" in $readme"; exit 1; }
rows=0
while IFS= read -r row; do
    # The header and the rule.
    [[ "$row" =~ ^\|\ what\ \| || "$row" =~ ^\|-- ]] && continue
    rows=$((rows + 1))
    what=$(cut -d'|' -f2 <<< "$row" | sed 's/^ *//; s/ *$//')
    figure=$(cut -d'|' -f3 <<< "$row")
    if ! grep -q "load average" <<< "$figure"; then
        echo "FAIL: \"$what\": its figure gives no load average"
        failures=$((failures + 1))
    fi
    # A figure says when it was measured, never "this round" or "an earlier round": a
    # reader cannot tell which round that was.
    if grep -Eiq "this round|earlier round|[0-9]+ rounds? ago" <<< "$figure"; then
        echo "FAIL: \"$what\": a figure dated by a round, not by its date"
        failures=$((failures + 1))
    fi
    if grep -q "floor" <<< "$figure"; then
        grep -Eq "[0-9]+ ms over the floor" <<< "$figure" ||
            { echo "FAIL: \"$what\": set against the floor without the lead in ms (\"N ms over the floor\")"; failures=$((failures + 1)); }
        grep -Eq "[0-9.]+x the floor" <<< "$figure" ||
            { echo "FAIL: \"$what\": set against the floor without the ratio (\"N.NNx the floor\")"; failures=$((failures + 1)); }
    fi
done <<< "$table"
[ "$rows" -gt 0 ] || { echo "FAIL: the table has no rows"; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "ok: $rows rows of figures, each with its load; the floor given as a lead and a ratio"
