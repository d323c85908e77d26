#!/usr/bin/env bash
# Fails when a source file reaches a folder on a higher floor than its own, or a folder
# beside it on the same floor, or tests/ or tools/ (no engine code reaches those):
# - by including one of its headers, in every form the compiler takes: "folder/x.h" or
#   <folder/x.h>, indented or not, and "../" paths, resolved as the compiler resolves them
#   (a quoted path next to the including file first, then from the tree's root); a path
#   that climbs out of the tree fails too;
# - by naming one of its classes without its header: a declaration ahead (`class X;`,
#   `struct X;`, indented, inside a namespace, over several lines), a friend declaration,
#   or an elaborated name in another declaration (`void Take(class X*)`,
#   `std::vector<struct X*>`). Nested declarations (a class declared inside a class or a
#   function is another class) and template parameters (`template <class T>`) are no reach.
# The floors, bottom to top, are listed below; a folder may reach itself and every folder
# on a floor below.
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
# Folders beside the floors that engine code never includes.
apart='tests tools'

folders=$(awk 'NF == 2 { print $1 }' <<<"$floors")
existing=()
for f in $folders; do [ -d "$f" ] && existing+=("$f"); done
[ ${#existing[@]} -gt 0 ] || { echo "floors: no folder of the floors under $(pwd)"; exit 1; }

sources=()
while IFS= read -r -d '' f; do sources+=("$f"); done < <(
    find "${existing[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.hh' -o -name '*.inl' \
        -o -name '*.cpp' -o -name '*.cc' \) -print0 | sort -z)
# Every file an include could name, so that a quoted path is resolved next to its file first.
known=$(mktemp)
trap 'rm -f "$known"' EXIT
for d in "${existing[@]}" $apart; do [ -d "$d" ] && find "$d" -type f; done > "$known"

read -r -d '' program <<'AWK' || true
BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) floor[f[1]] = f[2]
    n = split(apartList, f, " ")
    for (i = 1; i <= n; i++) isApart[f[i]] = 1
}
FILENAME == ARGV[1] { known[$0] = 1; next }

# Per file: where comments, directives and the token machine stand.
FNR == 1 {
    own = top(FILENAME); dir = FILENAME; sub(/\/[^\/]*$/, "", dir)
    header = FILENAME ~ /\.(h|hpp|hh|inl)$/
    inComment = 0; directiveGoesOn = 0
    depth = 0; innerBraces = 0; statementOpensNamespace = 0; prev = ""
    templateDepth = 0; want = 0
}
{
    line = $0
    if (directiveGoesOn) { directiveGoesOn = line ~ /\\$/; next }
    if (!inComment && line ~ /^[ \t]*#/) {
        Include(line)
        directiveGoesOn = line ~ /\\$/
        next
    }
    code = Strip(line)
    gsub(/::/, " @@ ", code)
    gsub(/[{};:<>,()*&=]|\[|\]/, " & ", code)
    gsub(/@@/, "::", code)
    n = split(code, tokens)
    for (i = 1; i <= n; i++) Token(tokens[i])
}

function top(path,    parts) { split(path, parts, "/"); return parts[1] }

# A path with "." and ".." taken out; "" when it climbs above the tree's root.
function Normal(path,    parts, n, i, kept, k, out) {
    n = split(path, parts, "/"); k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (k == 0) return ""; k--; continue }
        kept[++k] = parts[i]
    }
    out = ""
    for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") kept[i]
    return out
}

function Include(line,    form, path, target, near, folder) {
    if (!match(line, /^[ \t]*#[ \t]*include[ \t]*("[^"]*"|<[^>]*>)/)) return
    form = substr(line, RSTART, RLENGTH); sub(/^[ \t]*#[ \t]*include[ \t]*/, "", form)
    path = substr(form, 2, length(form) - 2)
    if (substr(form, 1, 1) == "\"") {
        near = Normal(dir "/" path)
        target = (near != "" && (near in known)) ? near : Normal(path)
    } else {
        target = Normal(path)
    }
    if (target == "") {
        if (path ~ /(^|\/)\.\.\//) {
            printf "%s:%d includes %s, which climbs out of the tree\n", FILENAME, FNR, form
            bad++
        }
        return
    }
    folder = top(target)
    if (folder in isApart) {
        printf "%s:%d includes %s from %s/, which engine code never includes\n", FILENAME, FNR, form, folder
        bad++
        return
    }
    if (!(folder in floor) || target !~ /\//) return
    if (folder == own) return
    includes++
    if (floor[folder] + 0 >= floor[own] + 0) {
        printf "%s:%d includes %s, of %s/ (floor %d), not below its own floor %d\n",
            FILENAME, FNR, form, folder, floor[folder], floor[own]
        bad++
    }
}

# The line without comments, string and character contents (a string becomes "").
function Strip(s,    out, c) {
    out = ""
    while (s != "") {
        if (inComment) {
            if (!match(s, /\*\//)) return out
            s = substr(s, RSTART + 2); inComment = 0; out = out " "
            continue
        }
        if (!match(s, /"|'|\/\/|\/\*/)) { out = out s; break }
        out = out substr(s, 1, RSTART - 1)
        c = substr(s, RSTART, RLENGTH); s = substr(s, RSTART + RLENGTH)
        if (c == "//") break
        if (c == "/*") { inComment = 1; continue }
        if (c == "\"") {
            if (match(s, /^([^"\\]|\\.)*"/)) s = substr(s, RLENGTH + 1); else s = ""
            out = out " \"\" "
        } else {
            if (match(s, /^([^'\\]|\\.)*'/)) s = substr(s, RLENGTH + 1); else s = ""
            out = out " '' "
        }
    }
    return out
}

function IsName(t) { return t ~ /^[A-Za-z_][A-Za-z0-9_]*$/ }

# The token machine: braces (a namespace's or extern "C"'s, or any other: a class body, a
# function, an initialiser), template parameter lists, and `class`/`struct`/`union`
# followed by a name and what comes after it.
function Token(t) {
    if (want == 1) {
        if (IsName(t) && t != "alignas") { name = t; want = 2; prev = t; return }
        want = 0
    } else if (want == 2) {
        want = 0
        if (t == "final") { want = 2; return }
        if (t == "{" || t == ":") {
            if (atNamespace && header) { defs[++defCount] = name " " FILENAME }
        } else if (t == ";") {
            if (isFriend) Reach("declares " name " a friend")
            else if (atNamespace) Reach("declares " name " ahead")
        } else if (t != "::" && t != "<") {
            Reach("names " name " through `" keyword " " name "`")
        }
    }
    if (templateDepth > 0) {
        if (t == "<") templateDepth++
        else if (t == ">") templateDepth--
    } else if (t == "<" && prev == "template") {
        templateDepth = 1
    } else if ((t == "class" || t == "struct" || t == "union") && prev != "enum") {
        want = 1; keyword = t; isFriend = prev == "friend"; atNamespace = innerBraces == 0
        startLine = FNR
    }
    if (t == "namespace" || (t == "\"\"" && prev == "extern")) statementOpensNamespace = 1
    if (t == "{") {
        kind[++depth] = statementOpensNamespace ? "namespace" : "inner"
        if (!statementOpensNamespace) innerBraces++
        statementOpensNamespace = 0
    } else if (t == "}") {
        if (depth > 0) { if (kind[depth] == "inner") innerBraces--; depth-- }
        statementOpensNamespace = 0
    } else if (t == ";") {
        statementOpensNamespace = 0
    }
    prev = t
}

function Reach(what) { reaches[++reachCount] = FILENAME ":" startLine " " name " " what }

END {
    # A class counts as defined where a header defines it outside every class and function;
    # a name defined on several floors is allowed from the lowest of them. Names the tree
    # does not define (SDL's, the standard library's, TinyXML's) are left alone.
    for (i = 1; i <= defCount; i++) {
        split(defs[i], d, " "); folder = top(d[2])
        if (!(d[1] in lowest) || floor[folder] + 0 < floor[lowest[d[1]]] + 0) lowest[d[1]] = folder
        where[d[1] SUBSEP folder] = 1
    }
    for (i = 1; i <= reachCount; i++) {
        place = reaches[i]; sub(/ .*/, "", place)
        rest = substr(reaches[i], length(place) + 2)
        name = rest; sub(/ .*/, "", name)
        what = substr(rest, length(name) + 2)
        if (!(name in lowest)) continue
        own = top(place)
        if ((name SUBSEP own) in where) continue
        checked++
        home = lowest[name]
        if (floor[home] + 0 >= floor[own] + 0) {
            printf "%s %s, a class of %s/ (floor %d), not below its own floor %d\n",
                place, what, home, floor[home], floor[own]
            bad++
        }
    }
    if (bad) exit 1
    printf "floors: %d includes between folders, every one points down\n", includes
    printf "floors: %d classes of other folders named without their header, every one points down\n", checked
}
AWK

awk -v table="$floors" -v apartList="$apart" "$program" "$known" "${sources[@]}"
