#!/usr/bin/env bash
# Fails when a source file reaches a folder on a higher floor than its own, or a folder
# beside it on the same floor, or tests/ or tools/ (no engine code reaches those).
# Each file is read as the compiler's first phases read it: a line ending in a backslash
# goes on in the next one (inside a name, a path or a comment too), every comment is a
# space, and the digraphs `<:` `:>` `<%` `%>` are the `[` `]` `{` `}` they stand for. Then a
# file reaches a folder:
# - by including one of its headers: a line whose first character past spaces and comments
#   is `#`, then `include`, `include_next` or `import`, then the path in quotes or angle
#   brackets; "../" paths are resolved as the compiler resolves them (a quoted path next
#   to the including file first, then from the tree's root, the one include folder of the
#   floors' sources) and a path that climbs out of the tree fails too. An include that
#   resolves to a file of the tree outside the floors' folders (`docs/`, `assets/`, a build
#   folder, a file at the root), whose own includes the check does not read, fails, and so
#   does an absolute path (`#include "/x/board/X.h"`); a path the tree does not hold is a
#   library's. Conditions (`#if 0`) are not weighed: every include counts;
# - by naming one of its classes without its header: a declaration ahead (`class X;`,
#   `struct X;`, `union X;`, indented, inside a namespace, over several lines, with
#   attributes: `[[...]]`, `alignas(...)`, `__attribute__((...))`), a friend declaration,
#   or an elaborated name anywhere else, which the language declares in the namespace
#   around the declaration, inside a class body too: `using B = class X;`, `typedef class X
#   B;`, `class X* mMember;`, `void Take(class X*)`, `class X* Make()`,
#   `std::vector<struct X*>`, a template's default argument `template <class T = class X>`.
#   A class declared on its own inside a class or a function (`class X;`, `class X {...}`:
#   a member, a local class) and template parameters (`template <class T>`) are no reach.
#   (An elaborated name inside a function's body, which the language declares in the body,
#   counts all the same: the check does not tell a body's braces from a class's.)
# An include through a link of the tree (a folder's or a file's) reaches where the link
# leads: `core/boardlink -> ../board` makes `#include "core/boardlink/X.h"` an include of
# board/. What it cannot follow it refuses, wherever it points: an include through a macro
# (`#include NAME`), a directive spelled with the digraph `%:`, a macro whose replacement
# holds `class`, `struct` or `union` (a declaration a macro makes) or pastes tokens (`##`
# or `%:%:`, which may spell either), and a class key passed to a macro (`DECLARE(class, X)`).
# Where a declaration stands (in a namespace, a class or a function) is read from the braces
# and `namespace` and `extern "C"`; so it refuses too a macro that holds `namespace` or
# `extern` or a brace that does not close in it, a conditional (`#if`...`#endif`, each of
# whose branches the check reads in turn where the compiler reads one) with a branch that
# does not end where it began (in its braces, at its point of a declaration), a file with
# a C or C++ name or that a source includes that ends with a brace open or closes one it
# did not open (each file is read on its own), an included file that ends inside a
# declaration, and a raw string literal (`R"x(...)x"`, whose quotes and comment marks a
# plain string's reading takes for code).
# Every file of the floors' folders is read, whatever its name ends in (a `.inc` or `.ipp`
# that a source includes reaches as the source does); a file with a zero byte is not read,
# and refused where a compiler reads it all the same (it reads past a zero byte in a
# comment): a file with a C or C++ name (`.h`, `.cpp`, `.inc`, ...) and a file a source
# includes. Other files with a zero byte (pictures, data) are left out.
# The floors, bottom to top, are listed below; a folder may reach itself and every folder
# on a floor below.
#
# With --objects BUILD_DIR it also reads the built objects of the floors' sources (the build
# folder's compile_commands.json names them) with nm, after the sources: a function or a
# global declared by hand and defined in a higher folder compiles without an include and
# links, and is found there. Each symbol an object uses and does not define must be defined
# by its own folder or a folder on a floor below (a symbol defined on several floors, as an
# inline function or a template's code is, counts as the lowest's). A weak reference
# (`nm` type w or v) is a use too, and a weak definition stands for no floor where a strong
# one replaces it: a weak default below that a higher floor's definition replaces fails. Symbols no floor's
# object defines (the libraries', the runtime's) are left alone. The links up a floor that
# the tree makes on purpose are listed in links_up below, each with the folder that may make
# it (README, "Where a lower floor calls a higher one").
# CMakeLists.txt reads the floors and links_up below: a static library per folder, linked
# against the floors below it.
# Usage: tools/check-floors.sh [--objects BUILD_DIR] [ROOT]
set -euo pipefail
objects=""
if [ "${1:-}" = --objects ]; then
    [ -d "${2:-}" ] || { echo "floors: --objects wants a build folder"; exit 2; }
    objects=$(cd "$2" && pwd)
    shift 2
fi
# Where the script lies, without a process of its own: the check runs on small trees
# hundreds of times in its own tests, and every process it starts costs there.
case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
root="${1:-$here/..}"
cd "$root"

# folder floor (CMakeLists.txt reads these lines too)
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
# folder function home: a function of a higher floor's folder (home) that the folder's
# objects call by name, made so on purpose; the linker joins them (the object factory fills
# its table from the classes of scene_objects/). CMakeLists.txt reads these lines too: it
# links home after the folder wherever the folder is linked.
links_up='
scene RegisterPuzzleObjects() scene_objects
scene RegisterVisualObjects() scene_objects
'
# The sources that may look functions up by name at run time (dlsym, dlvsym,
# SDL_LoadFunction): the Theora decoder's functions, in the library it opens by its name.
lookups='video/TheoraLibrary.cpp'

existing=()
while read -r f _; do [ -n "$f" ] && [ -d "$f" ] && existing+=("$f"); done <<<"$floors"
[ ${#existing[@]} -gt 0 ] || { echo "floors: no folder of the floors under $(pwd)"; exit 1; }
besides=()
for d in $apart; do [ -d "$d" ] && besides+=("$d"); done

# One walk of the floors' folders and the folders beside them, in the shell itself (the
# check runs on small trees hundreds of times in its own tests, where every process it
# starts costs): every file an include could name (so that a quoted path is resolved next
# to its file first), the floors' files to read, and every link of the tree (in the floors'
# folders, tests/, tools/ and the root). As with find, a link is listed and not followed.
known=()
floorFiles=()
linkPaths=()
shopt -s globstar nullglob dotglob
walk() {
    local path
    if [ -L "$1" ]; then linkPaths+=("$1"); return; fi
    for path in "$1"/**; do
        if [ -L "$path" ]; then
            linkPaths+=("$path")
        elif [ -f "$path" ]; then
            known+=("$path")
            if [ "$2" = read ]; then floorFiles+=("$path"); fi
        fi
    done
    return 0
}
for d in "${existing[@]}"; do walk "$d" read; done
for d in "${besides[@]}"; do walk "$d" name; done
# The root's own entries: an include that resolves to one outside the floors' folders (a
# file at the root, docs/, assets/, a build folder) is refused.
rootEntries=()
for l in *; do
    rootEntries+=("$l")
    [ -L "$l" ] && linkPaths+=("$l")
done
shopt -u globstar nullglob dotglob
# Every text file of the floors' folders, in any encoding, is read; a file with a zero byte
# (read stops at the first one and says it found it) is not, and is refused where a compiler
# would read it all the same (it reads past a zero byte in a comment): a file with a C or
# C++ name, and a file a source includes.
sources=()
zeroBytes=()
for f in "${floorFiles[@]}"; do
    if IFS= read -r -d '' _ <"$f"; then zeroBytes+=("$f"); else sources+=("$f"); fi
done
zeroList=""
[ ${#zeroBytes[@]} -eq 0 ] || printf -v zeroList '%s\n' "${zeroBytes[@]}"
# Where each link leads from the root, every link on the way followed: an include through a
# link reaches the folder the link leads to ("../..." and "/..." lead out of the tree).
links=""
if [ ${#linkPaths[@]} -gt 0 ]; then
    i=0
    while IFS= read -r to; do
        links+="${linkPaths[i]}"$'\t'"$to"$'\n'
        i=$((i + 1))
    done < <(realpath -m --relative-to=. -- "${linkPaths[@]}")
fi

read -r -d '' program <<'AWK' || true
BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) floor[f[1]] = f[2]
    n = split(apartList, f, " ")
    for (i = 1; i <= n; i++) isApart[f[i]] = 1
    n = split(linkList, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, "\t") == 2) linkTo[f[1]] = f[2]
    n = split(lookupList, f, " ")
    for (i = 1; i <= n; i++) mayLookUp[f[i]] = 1
    n = split(rootList, rows, "\n")
    for (i = 1; i <= n; i++) if (rows[i] != "") rootEntry[rows[i]] = 1
    n = split(zeroList, rows, "\n")
    for (i = 1; i <= n; i++) {
        if (rows[i] == "") continue
        zeroByte[rows[i]] = 1
        if (CxxName(rows[i])) {
            printf "%s holds a zero byte, which a compiler reads past and the check does not\n", rows[i]
            bad++
        }
    }
}
# The first input, the standard input, lists the known files (never empty when a source is read).
NR == FNR { known[$0] = 1; next }

# Per file: where lines, comments, directives and the token machine stand.
FNR == 1 {
    if (reading != "") FileEnd()
    reading = FILENAME
    own = top(FILENAME); dir = FILENAME; sub(/\/[^\/]*$/, "", dir)
    # Any file but a translation unit may be included, and its classes are defined there.
    header = FILENAME !~ /\.(cpp|cc|cxx|c)$/
    spliced = ""; inComment = 0; inDirective = 0
    depth = 0; innerBraces = 0; statementOpensNamespace = 0; prev = ""
    templateDepth = 0; want = 0; skipping = 0; enumWant = 0
    fresh = 1; freshSkip = 0; freshWord = 0; kinds = ""; strayBrace = 0; conditionals = 0
}
{
    # A line that ends in a backslash goes on in the next one, wherever it stands.
    if (spliced == "") lineNo = FNR
    if ($0 ~ /\\$/) { spliced = spliced substr($0, 1, length($0) - 1); next }
    line = spliced $0; spliced = ""
    text = Strip(line)
    # A directive goes on while a comment opened in it is open.
    if (inDirective) {
        directive = directive " " text
        if (!inComment) { inDirective = 0; Directive(directive) }
        next
    }
    if (text ~ /^[ \t]*(#|%:)/) {
        directive = text; directiveLine = lineNo
        if (inComment) inDirective = 1; else Directive(directive)
        next
    }
    code = Unquote(text)
    if (code ~ /<[:%]|[:%]>/) code = Digraphs(code)
    gsub(/::/, " @@ ", code)
    gsub(/[{};:<>,()*&=]|\[|\]/, " & ", code)
    gsub(/@@/, "::", code)
    n = split(code, tokens)
    for (i = 1; i <= n; i++) Token(tokens[i])
}

function CxxName(path) {
    return path ~ /\.(c|cc|cp|cpp|cxx|c\+\+|C|CPP|h|hh|hp|hpp|hxx|h\+\+|H|HPP|tcc|tpp|ipp|inl|inc|ixx|cppm|ii|i)$/
}

function top(path,    parts) { split(path, parts, "/"); return parts[1] }

# A directive, its comments spaces: the includes are followed, the forms the check cannot
# follow are refused.
function Directive(text,    rest) {
    if (text ~ /^[ \t]*%:/) {
        printf "%s:%d spells a directive with the digraph %%:, which the check does not read\n", FILENAME, directiveLine
        bad++
        return
    }
    rest = text; sub(/^[ \t]*#[ \t]*/, "", rest)
    if (match(rest, /^(if|ifdef|ifndef|elif|elifdef|elifndef|else|endif)([^A-Za-z0-9_]|$)/)) {
        Conditional(rest)
        return
    }
    if (rest ~ /^define([^A-Za-z0-9_]|$)/) {
        if (Unquote(rest) ~ /(^|[^A-Za-z0-9_])(class|struct|union)([^A-Za-z0-9_]|$)/) {
            printf "%s:%d defines a macro that names a class (`class`, `struct` or `union`), which the check cannot follow\n",
                FILENAME, directiveLine
            bad++
        }
        if (Unquote(rest) ~ /(^|[^A-Za-z0-9_])enum([^A-Za-z0-9_]|$)/) {
            printf "%s:%d defines a macro that names an enumeration (`enum`), which the check cannot follow\n",
                FILENAME, directiveLine
            bad++
        }
        if (match(Unquote(rest), /(^|[^A-Za-z0-9_])(dlsym|dlvsym|SDL_LoadFunction)([^A-Za-z0-9_]|$)/)) LookUp(directiveLine)
        # Pasted tokens may spell a class key or a name the check never reads (`%:%:` is `##`).
        if (Unquote(rest) ~ /##|%:%:/) {
            printf "%s:%d defines a macro that pastes tokens (`##`), which the check cannot follow\n",
                FILENAME, directiveLine
            bad++
        }
        # Where the code stands (in a namespace, a class or a function) is read from its
        # braces and from `namespace` and `extern "C"`: a macro must not hide them.
        if (Unquote(rest) ~ /(^|[^A-Za-z0-9_])(namespace|extern)([^A-Za-z0-9_]|$)/) {
            printf "%s:%d defines a macro that holds `namespace` or `extern`, which the check cannot follow\n",
                FILENAME, directiveLine
            bad++
        }
        if (!BracesClose(Unquote(rest))) {
            printf "%s:%d defines a macro whose braces do not close in it, which the check cannot follow\n",
                FILENAME, directiveLine
            bad++
        }
        return
    }
    if (!match(rest, /^(include_next|include|import)/)) return
    rest = substr(rest, RLENGTH + 1)
    if (rest ~ /^[A-Za-z0-9_]/) return
    sub(/^[ \t]*/, "", rest)
    if (!match(rest, /^("[^"]*"|<[^>]*>)/)) {
        printf "%s:%d includes through a macro (%s), which the check cannot follow\n", FILENAME, directiveLine, rest
        bad++
        return
    }
    Include(substr(rest, RSTART, RLENGTH))
}

# True when every brace of the code (digraphs too) closes within it, none before it opens.
function BracesClose(code,    open, c) {
    if (code ~ /<[:%]|[:%]>/) code = Digraphs(code)
    gsub(/[^{}]/, "", code)
    open = 0
    while (code != "") {
        c = substr(code, 1, 1); code = substr(code, 2)
        if (c == "{") open++
        else if (--open < 0) return 0
    }
    return open == 0
}

# Where the token machine stands: the braces open (a namespace's, "n", or another, "i"), a
# declaration begun or not, a class key or an enumeration waiting for its name, a template's
# parameters open. A conditional's branch, of which the compiler reads one, and an included
# file, read as the file it is, must each leave it as they found it.
function State() {
    return kinds "/" fresh "/" want "/" templateDepth "/" enumWant "/" statementOpensNamespace "/" skipping "/" freshSkip
}

# `#if`, `#ifdef`, `#ifndef`, `#elif`, `#else`, `#endif`: the check reads every branch, one
# after the other, where the compiler reads one, so each must end where it began (an `#if`
# without `#else` has an empty branch beside it).
function Conditional(word) {
    sub(/[^A-Za-z].*/, "", word)
    if (word ~ /^if/) {
        conditionals++
        conditionalStart[conditionals] = State(); conditionalLine[conditionals] = directiveLine
        conditionalMoves[conditionals] = 0
        return
    }
    if (conditionals == 0) return
    if (State() != conditionalStart[conditionals]) conditionalMoves[conditionals] = 1
    if (word != "endif") return
    if (conditionalMoves[conditionals]) {
        printf "%s:%d has a conditional (`#if`) with a branch that does not end where it began (in its braces, at its point of a declaration), which the check cannot follow\n",
            FILENAME, conditionalLine[conditionals]
        bad++
    }
    conditionals--
}

# A file's end: each file is read on its own, from a namespace's top, so it must close the
# braces it opened and none it did not (judged at the end for a file with a C or C++ name
# and a file a source includes), and an included file must not end inside a declaration
# that its includer goes on with.
function FileEnd() {
    if (strayBrace) openAtEnd[reading] = reading ":" strayBrace " closes a brace it did not open"
    else if (kinds != "") openAtEnd[reading] = reading " ends with a brace open"
    else if (State() != "/1/0/0/0/0/0/0") declarationAtEnd[reading] = 1
}

# A path as the file system reads it: "." and ".." taken out and every link of the tree
# (a folder's or a file's) replaced by where it leads, component by component, so that a
# ".." after a link climbs from where the link leads. "" when it climbs above the tree's
# root or a link leads out of the tree (outside is then 1).
function Physical(path,    parts, n, i, j, k, m, kept, here, to, toParts) {
    n = split(path, parts, "/"); k = 0; outside = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == "..") { if (k == 0) { outside = 1; return "" } k--; continue }
        kept[++k] = parts[i]
        here = kept[1]
        for (j = 2; j <= k; j++) here = here "/" kept[j]
        if (!(here in linkTo)) continue
        to = linkTo[here]
        if (to ~ /^\.\.(\/|$)/ || to ~ /^\//) { outside = 1; return "" }
        k = 0
        if (to != ".") { m = split(to, toParts, "/"); for (j = 1; j <= m; j++) kept[++k] = toParts[j] }
    }
    here = ""
    for (i = 1; i <= k; i++) here = here (i > 1 ? "/" : "") kept[i]
    return here
}

# True when a path from the root names a file of the tree: one the walk found, or one under
# a root entry that is no floor's folder nor beside them (the walk does not go there).
function InTree(path,    folder) {
    if (path in known) return 1
    folder = top(path)
    return (folder in rootEntry) && !(folder in floor) && !(folder in isApart)
}

# An include, resolved as the compiler resolves it: a quoted path next to the including file
# first, then (as a path in angle brackets) from the root, the tree's one include folder; a
# path found in neither is a library's. An absolute path may name any file, in the tree or
# out of it: it is refused.
function Include(form,    path, target, near, folder) {
    path = substr(form, 2, length(form) - 2)
    if (path ~ /^\//) {
        printf "%s:%d includes %s by an absolute path, which the check does not follow\n", FILENAME, directiveLine, form
        bad++
        return
    }
    if (substr(form, 1, 1) == "\"") {
        near = Physical(dir "/" path)
        target = (near != "" && InTree(near)) ? near : Physical(path)
    } else {
        target = Physical(path)
    }
    included[target] = 1
    if (target in zeroByte) {
        printf "%s:%d includes %s, which holds a zero byte: a compiler reads past it, the check does not\n",
            FILENAME, directiveLine, form
        bad++
    }
    if (target == "") {
        if (outside) {
            printf "%s:%d includes %s, which leads out of the tree\n", FILENAME, directiveLine, form
            bad++
        }
        return
    }
    folder = top(target)
    if (folder in isApart) {
        printf "%s:%d includes %s from %s/, which engine code never includes\n", FILENAME, directiveLine, form, folder
        bad++
        return
    }
    if (!(folder in floor)) {
        if (folder in rootEntry) {
            printf "%s:%d includes %s, which is %s in the tree, outside the floors' folders\n",
                FILENAME, directiveLine, form, target
            bad++
        }
        return
    }
    if (target !~ /\//) return
    if (folder == own) return
    includes++
    if (floor[folder] + 0 >= floor[own] + 0) {
        printf "%s:%d includes %s, of %s/ (floor %d), not below its own floor %d\n",
            FILENAME, directiveLine, form, folder, floor[folder], floor[own]
        bad++
    }
}

# The line with each comment a space, strings and characters kept (a comment may go on
# from the line before and into the next: inComment).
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
        if (c == "/*") { inComment = 1; out = out " "; continue }
        # A quote inside a number is a digit separator (1'000).
        if (c == "'" && out ~ /(^|[^A-Za-z0-9_.])[0-9][A-Za-z0-9_.']*$/) { out = out c; continue }
        # A raw string (R"x(...)x") holds quotes, backslashes, comment marks and lines as
        # they stand, which a plain string's reading would take for code.
        if (c == "\"" && out ~ /(^|[^A-Za-z0-9_])(u8|u|U|L)?R$/) {
            printf "%s:%d holds a raw string literal, which the check does not read\n", FILENAME, lineNo
            bad++
        }
        if (Quoted(s, c)) {
            out = out c substr(s, 1, RLENGTH); s = substr(s, RLENGTH + 1)
        } else {
            out = out c s; s = ""
        }
    }
    return out
}

# The rest of a string or a character after its opening quote c, up to its closing quote:
# RLENGTH; 0 when it does not close on the line.
function Quoted(s, c) {
    if (c == "\"") return match(s, /^([^"\\]|\\.)*"/)
    return match(s, /^([^'\\]|\\.)*'/)
}

# Code without the contents of its strings and characters (a string becomes "").
function Unquote(s,    out, c) {
    out = ""
    while (match(s, /"|'/)) {
        out = out substr(s, 1, RSTART - 1)
        c = substr(s, RSTART, 1); s = substr(s, RSTART + 1)
        if (c == "'" && out ~ /(^|[^A-Za-z0-9_.])[0-9][A-Za-z0-9_.']*$/) { out = out c; continue }
        s = Quoted(s, c) ? substr(s, RLENGTH + 1) : ""
        out = out " " c c " "
    }
    return out s
}

# Code with its digraphs spelled as the tokens they stand for (`<:` `[`, `:>` `]`, `<%` `{`,
# `%>` `}`), read as the compiler's lexer reads them, the longest token first: `<<:` is `<<`
# then `:`, `::>` is `::` then `>`, and `<::` followed by neither `:` nor `>` is `<` then
# `::` (`TBox<::TCoreThing>`).
function Digraphs(s,    out, two, after) {
    out = ""
    while (match(s, /[<:%]/)) {
        out = out substr(s, 1, RSTART - 1); s = substr(s, RSTART)
        two = substr(s, 1, 2)
        if (two == "<:") {
            after = substr(s, 4, 1)
            if (substr(s, 3, 1) == ":" && after != ":" && after != ">") { out = out "<"; s = substr(s, 2); continue }
            out = out "["
        } else if (two == ":>") out = out "]"
        else if (two == "<%") out = out "{"
        else if (two == "%>") out = out "}"
        else if (two == "<<" || two == "::" || two == "%:") out = out two
        else { out = out substr(s, 1, 1); s = substr(s, 2); continue }
        s = substr(s, 3)
    }
    return out s
}

function IsName(t) { return t ~ /^[A-Za-z_][A-Za-z0-9_]*$/ }

function IsClassKey(t) { return t == "class" || t == "struct" || t == "union" }

# A class key that names a class next: the name is wanted.
function Key(t, outsideEveryBody) {
    want = 1; keyword = t; isFriend = prev == "friend"; atNamespace = outsideEveryBody; keyFresh = fresh
    skipping = 0; afterAttributeWord = 0; startLine = lineNo
}

# The token machine: braces (a namespace's or extern "C"'s, or any other: a class body, a
# function, an initialiser), template parameter lists, and `class`/`struct`/`union`
# followed by its attributes, a name and what comes after it.
function Token(t,    inTemplate) {
    inTemplate = templateDepth > 0
    if (t == "dlsym" || t == "dlvsym" || t == "SDL_LoadFunction") LookUp(lineNo)
    if (enumWant > 0) {
        if (EnumToken(t)) return
    } else if (t == "enum" && want == 0) {
        enumWant = 1; enumKeyed = 0; enumSkipping = 0; enumAttributeWord = 0
        enumAtNamespace = innerBraces == 0; enumLine = lineNo
    }
    if (want == 1) {
        # Attributes between the keyword and the name: [[...]], alignas(...), __attribute__((...)).
        if (skipping > 0) {
            if (t == "[" || t == "(") skipping++
            else if (t == "]" || t == ")") skipping--
            return
        }
        if (t == "[" || (t == "(" && afterAttributeWord)) { skipping = 1; afterAttributeWord = 0; return }
        if (t == "alignas" || t == "__attribute__" || t == "__attribute" || t == "__declspec") {
            afterAttributeWord = 1
            return
        }
        afterAttributeWord = 0
        if (IsName(t)) { name = t; want = 2; prev = t; return }
        # Only a macro's argument list holds a class key followed by "," or ")": the macro
        # puts the key before a name the check does not see.
        if (t == "," || t == ")") {
            printf "%s:%d passes `%s` to a macro, which the check cannot follow\n", FILENAME, startLine, keyword
            bad++
        }
        want = 0
    } else if (want == 2) {
        want = 0
        if (t == "final") { want = 2; return }
        if (t == "{" || t == ":") {
            if (atNamespace && header) { defs[++defCount] = name " " FILENAME }
        } else if (t == ";" && (isFriend || keyFresh)) {
            # `class X;` on its own declares X where it stands: ahead in a namespace, a
            # member of a class, a class of a function; a friend is the namespace's.
            if (isFriend) Reach("declares " name " a friend")
            else if (atNamespace) Reach("declares " name " ahead")
        } else if (t != "::" && t != "<") {
            # Anywhere else (`using B = class X;`, `class X* p;`, a parameter, a return
            # type, a template argument) the name is declared in the namespace around,
            # whatever class holds the declaration.
            Reach("names " name " through `" keyword " " name "`")
        }
    }
    # In a template's parameter list a key right after `<`, `,` or a template template
    # parameter's own list opens a parameter; anywhere else (a default argument) it names
    # a class.
    if (templateDepth > 0) {
        if (t == "<") {
            frame[++templateDepth] = prev == "template" ? "parameters" : "arguments"
        } else if (t == ">") {
            lastClosed = frame[templateDepth--]
        } else if (IsClassKey(t) && prev != "enum") {
            if (!(frame[templateDepth] == "parameters" &&
                  (prev == "<" || prev == "," || (prev == ">" && lastClosed == "parameters"))))
                Key(t, 0)
        }
    } else if (t == "<" && prev == "template") {
        templateDepth = 1; frame[1] = "parameters"
    } else if (IsClassKey(t) && prev != "enum") {
        Key(t, innerBraces == 0)
    }
    if (t == "namespace" || (t == "\"\"" && prev == "extern")) statementOpensNamespace = 1
    if (t == "{") {
        kind[++depth] = statementOpensNamespace ? "namespace" : "inner"
        kinds = kinds (statementOpensNamespace ? "n" : "i")
        if (!statementOpensNamespace) innerBraces++
        statementOpensNamespace = 0
    } else if (t == "}") {
        if (depth > 0) {
            if (kind[depth] == "inner") innerBraces--
            depth--; kinds = substr(kinds, 1, depth)
        } else if (!strayBrace) strayBrace = lineNo
        statementOpensNamespace = 0
    } else if (t == ";") {
        statementOpensNamespace = 0
    }
    # Where a declaration begins (fresh): after `;`, a brace or an access specifier, past
    # attributes, a template's parameters and `friend`. A class key there followed by its
    # name and `;` declares the class on its own.
    if (t == ";" || t == "{" || t == "}") {
        fresh = 1; freshSkip = 0; freshWord = 0
    } else if (t == ":" && (prev == "public" || prev == "protected" || prev == "private")) {
        fresh = 1
    } else if (fresh) {
        if (freshSkip > 0) {
            if (t == "[" || t == "(") freshSkip++
            else if (t == "]" || t == ")") freshSkip--
        } else if (t == "[" || (t == "(" && freshWord)) {
            freshSkip = 1; freshWord = 0
        } else if (t == "alignas" || t == "__attribute__" || t == "__attribute" || t == "__declspec") {
            freshWord = 1
        } else if (!(t == "template" || t == "friend" || inTemplate || templateDepth > 0)) {
            fresh = 0; freshWord = 0
        }
    }
    prev = t
}

function Reach(what) { reaches[++reachCount] = FILENAME ":" startLine " " name " " what }

# An enumeration: `enum`, `class` or `struct` for a scoped one, attributes, its name, an
# underlying type after `:`, then `{` for its definition or `;` for a declaration ahead (an
# opaque declaration, `enum BoardState : int32_t;`, which lets a file hold and pass the
# enumeration's values without its header, as a class declared ahead does). A qualified
# name or any other token after the name is a use, which needs a declaration seen before.
# True when the token is used up here.
function EnumToken(t) {
    if (enumWant == 1) {
        if (enumSkipping > 0) {
            if (t == "[" || t == "(") enumSkipping++
            else if (t == "]" || t == ")") enumSkipping--
            return 1
        }
        if (t == "[" || (t == "(" && enumAttributeWord)) { enumSkipping = 1; enumAttributeWord = 0; return 1 }
        enumAttributeWord = t == "alignas" || t == "__attribute__" || t == "__attribute" || t == "__declspec"
        if (enumAttributeWord) return 1
        if ((t == "class" || t == "struct") && !enumKeyed) { enumKeyed = 1; return 1 }
        if (IsName(t)) { enumName = t; enumWant = 2; return 0 }
        enumWant = 0
        return 0
    }
    if (enumWant == 2 && t == ":") { enumWant = 3; return 0 }
    if (t == "{" || t == ";") Enum(t == "{")
    # After the name, anything but `:` ends it; after `:`, only the body or the `;`.
    if (enumWant == 2 || t == "{" || t == ";") enumWant = 0
    return 0
}

# An enumeration outside every class and function: a header's definition is where it
# lives; a declaration ahead reaches it.
function Enum(defined) {
    if (!enumAtNamespace) return
    if (defined) {
        if (header) defs[++defCount] = enumName " " FILENAME
        return
    }
    name = enumName; startLine = enumLine
    Reach("declares " enumName " ahead (an opaque enum declaration)")
}

# A look-up of a function by its name at run time (dlsym and its kin) reaches whatever
# defines that name, which the check cannot know: only the files listed may make one.
function LookUp(line) {
    if (FILENAME in mayLookUp) return
    printf "%s:%d looks a function up by its name at run time (dlsym), which the check cannot follow\n", FILENAME, line
    bad++
}

END {
    if (reading != "") FileEnd()
    for (file in openAtEnd) {
        if (!CxxName(file) && !(file in included)) continue
        printf "%s, which the check cannot follow\n", openAtEnd[file]
        bad++
    }
    for (file in declarationAtEnd) {
        if (!(file in included)) continue
        printf "%s is included and ends inside a declaration, which the check cannot follow\n", file
        bad++
    }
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

knownList=""
[ ${#known[@]} -eq 0 ] || printf -v knownList '%s\n' "${known[@]}"
rootList=""
[ ${#rootEntries[@]} -eq 0 ] || printf -v rootList '%s\n' "${rootEntries[@]}"
awk -v table="$floors" -v apartList="$apart" -v linkList="$links" -v lookupList="$lookups" \
    -v zeroList="$zeroList" -v rootList="$rootList" "$program" - "${sources[@]}" <<<"${knownList%$'\n'}"

[ -n "$objects" ] || exit 0

# The objects of the floors' sources: "object folder source" per line, from the compile
# database (each entry: "directory", "command" with its -o, "file").
database="$objects/compile_commands.json"
[ -f "$database" ] || { echo "floors: no $database: configure the build first"; exit 1; }
built=$(awk -v here="$(pwd)" -v herePhysical="$(pwd -P)" -v table="$floors" '
    BEGIN {
        n = split(table, rows, "\n")
        for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) isFloor[f[1]] = 1
    }
    function Field(line, name) {
        sub("^[ \t]*\"" name "\": \"", "", line); sub(/",?[ \t]*$/, "", line); return line
    }
    /^[ \t]*"directory": / { directory = Field($0, "directory") }
    /^[ \t]*"command": / {
        output = ""
        if (match($0, / -o [^ ]+/)) output = substr($0, RSTART + 4, RLENGTH - 4)
    }
    /^[ \t]*"file": / {
        file = Field($0, "file"); source = ""
        if (index(file, here "/") == 1) source = substr(file, length(here) + 2)
        else if (index(file, herePhysical "/") == 1) source = substr(file, length(herePhysical) + 2)
        split(source, parts, "/")
        if (source == "" || !(parts[1] in isFloor) || output == "") next
        if (output !~ /^\//) output = directory "/" output
        print output, parts[1], source
    }' "$database")
[ -n "$built" ] || { echo "floors: $database names no source of the floors' folders"; exit 1; }
objectFiles=()
named=()
while read -r object folder source; do
    [ -f "$object" ] || { echo "floors: $source is not built ($object): build first"; exit 1; }
    objectFiles+=("$object")
    named+=("$source")
done <<<"$built"
# A source named through a link of the tree is placed on the floor of where it lies.
built=""
i=0
while IFS= read -r source; do
    built+="${objectFiles[i]} ${source%%/*} $source"$'\n'
    i=$((i + 1))
done < <(realpath -m --relative-to=. -- "${named[@]}")

read -r -d '' symbols <<'AWK' || true
BEGIN {
    n = split(table, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) floor[f[1]] = f[2]
    n = split(allowed, rows, "\n")
    # "folder function home": the folder and the function (its name may hold spaces).
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") >= 3) { sub(/ [^ ]+$/, "", rows[i]); linkUp[rows[i]] = 1 }
    n = split(lookupList, f, " ")
    for (i = 1; i <= n; i++) mayLookUp[f[i]] = 1
}
# The objects: "object folder source".
NR == FNR { folderOf[$1] = $2; sourceOf[$1] = $3; next }
# nm -A -P: "object: symbol type [value size]". "U" is a symbol the object uses without
# defining it, and so are "w" and "v", a weak reference (the linker fills it in where some
# object defines the symbol). Other upper-case types are the object's global definitions:
# "W" and "V" (and "u", a unique global) weak ones, of which the linker keeps one unless a
# strong definition replaces them all.
{
    object = $1; sub(/:$/, "", object)
    if (!(object in folderOf)) next
    folder = folderOf[object]; symbol = $2; type = $3
    if (type == "U" || type == "w" || type == "v") {
        # A look-up by name at run time, made in a header or a library's inline code the
        # sources' check does not read.
        if (symbol ~ /^(dlsym|dlvsym|SDL_LoadFunction)(@.*)?$/ && !(sourceOf[object] in mayLookUp)) {
            printf "%s uses %s, a look-up of a function by its name at run time, which the check cannot follow\n",
                sourceOf[object], symbol
            bad++
        }
        used[++usedCount] = object " " symbol
        next
    }
    if (type !~ /^[A-Z]$/ && type != "u") next
    if (type == "W" || type == "V" || type == "u") {
        weakIn[symbol, folder] = 1; weakObject[++weakCount] = object " " symbol
        if (!(symbol in lowestWeak) || floor[folder] + 0 < floor[lowestWeak[symbol]] + 0) lowestWeak[symbol] = folder
    } else {
        strongIn[symbol, folder] = 1
        if (!(symbol in lowestStrong) || floor[folder] + 0 < floor[lowestStrong[symbol]] + 0) lowestStrong[symbol] = folder
    }
}
# Where a symbol is defined for the linked program: where its strong definitions are when
# it has one (a weak default then stands for nothing), else where its weak ones are (an
# inline function's or a template's code, emitted by every object that uses it).
function DefinedIn(symbol, folder) {
    if (symbol in lowestStrong) return (symbol, folder) in strongIn
    return (symbol, folder) in weakIn
}
function Home(symbol) { return symbol in lowestStrong ? lowestStrong[symbol] : lowestWeak[symbol] }
function Demangled(symbol,    command, line) {
    command = "c++filt '" symbol "'"
    line = symbol
    command | getline line
    close(command)
    return line
}
END {
    # A weak default that a strong definition of a higher floor or a folder beside replaces:
    # the lower folder's own calls of it reach up.
    for (i = 1; i <= weakCount; i++) {
        split(weakObject[i], u, " "); object = u[1]; symbol = u[2]
        own = folderOf[object]
        if (!(symbol in lowestStrong) || (symbol, own) in strongIn) continue
        home = lowestStrong[symbol]
        if (floor[home] + 0 < floor[own] + 0) continue
        name = Demangled(symbol)
        if ((own " " name) in linkUp) continue
        printf "%s defines %s weakly, replaced by its definition in %s/ (floor %d), not below its own floor %d\n",
            sourceOf[object], name, home, floor[home], floor[own]
        bad++
    }
    for (i = 1; i <= usedCount; i++) {
        split(used[i], u, " "); object = u[1]; symbol = u[2]
        if (!(symbol in lowestStrong) && !(symbol in lowestWeak)) continue
        own = folderOf[object]
        if (DefinedIn(symbol, own)) continue
        checked++
        home = Home(symbol)
        if (floor[home] + 0 < floor[own] + 0) continue
        name = Demangled(symbol)
        if ((own " " name) in linkUp) continue
        printf "%s uses %s, defined in %s/ (floor %d), not below its own floor %d\n",
            sourceOf[object], name, home, floor[home], floor[own]
        bad++
    }
    if (bad) exit 1
    printf "floors: %d symbols of other folders used by the built objects, every one defined below\n", checked
}
AWK

nm -A -P "${objectFiles[@]}" | awk -v table="$floors" -v allowed="$links_up" -v lookupList="$lookups" "$symbols" <(printf '%s\n' "$built") -
