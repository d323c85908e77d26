#!/usr/bin/env bash
# The floor check on small made-up trees: what it lets through, what it stops and what it
# refuses as a form it cannot follow, for includes and for classes named without their
# header, in every form the compiler takes. Usage: check_floors.sh CHECK_SCRIPT
set -uo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of three floors: core (1), ui and video (3, side by side), board (7); each folder
# defines one class in a header.
make_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"/{core,ui,video,board}
    printf '#pragma once\nclass TCoreThing {\n};\n' > "$work/tree/core/CoreThing.h"
    printf '#pragma once\nclass TWidget : public TCoreThing {\n};\n' > "$work/tree/ui/Widget.h"
    printf '#pragma once\nstruct TClip final {\n};\n' > "$work/tree/video/Clip.h"
    printf '#pragma once\n#include "core/CoreThing.h"\nclass TBoardThing {\n};\n' > "$work/tree/board/BoardThing.h"
}

# expect CASE pass|fail FILE LINE...: adds the lines to FILE of a fresh tree (FILE may be
# "FILE1+FILE2": the first line goes to the first file, the rest to the second) and runs
# the check.
expect() {
    local what=$1 want=$2 file=$3
    shift 3
    make_tree
    if [[ $file == *+* ]]; then
        printf '%s\n' "$1" >> "$work/tree/${file%%+*}"
        shift
        file=${file#*+}
    fi
    mkdir -p "$(dirname "$work/tree/$file")"
    printf '%s\n' "$@" >> "$work/tree/$file"
    local out rc
    out=$(bash "$check" "$work/tree" 2>&1)
    rc=$?
    if [ "$want" = pass ] && [ "$rc" -ne 0 ]; then
        echo "FAIL $what: the check refused it:"; echo "$out"; failures=$((failures + 1))
    elif [ "$want" = fail ] && [ "$rc" -eq 0 ]; then
        echo "FAIL $what: the check let it through:"; echo "$out"; failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

expect "a tree whose folders only reach down" pass core/Other.h '#pragma once'
expect "an include of a higher floor" fail core/Other.h '#include "board/BoardThing.h"'
expect "an include of a folder beside" fail ui/Other.h '#include "video/Clip.h"'
expect "a declaration ahead of a class on a higher floor" fail core/Other.h 'class TBoardThing;'
expect "a struct declared ahead from a folder beside" fail ui/Other.cpp 'struct TClip;'
expect "a declaration ahead of a class on a lower floor" pass board/Other.h 'class TCoreThing;'
expect "a declaration ahead of a class of its own folder" pass board/Other.h 'class TBoardThing;'
expect "a declaration ahead of a class the tree does not define" pass core/Other.h 'struct SDL_Window;'
expect "a nested declaration" pass core/Other.h 'class TOuter {' '    class TBoardThing;' '};'
expect "a class defined both below and above" pass core/Other.h+ui/Other.h 'class TBoardThing {};' \
    'class TBoardThing;'

# Every form of include the compiler takes.
expect "an include of a higher floor in angle brackets" fail core/Other.h '#include <board/BoardThing.h>'
expect "an indented include without a space" fail core/Other.h '  #  include"board/BoardThing.h"'
expect "an include climbing up with ../" fail core/Other.h '#include "../board/BoardThing.h"'
expect "an include climbing from a subfolder" fail core/sub/Other.h '#include "../../video/Clip.h"'
expect "an include climbing out of the tree" fail core/Other.h '#include "../../Outside.h"'
expect "an include of tools/" fail board/Other.cpp '#include "tools/drive/StepScript.h"'
expect "an include of tests/ in angle brackets" fail board/Other.cpp '#include <tests/support/Fixture.h>'
expect "includes of its own folder, below it and of the system" pass board/sub/Other.cpp \
    '#include "../BoardThing.h"' '#include "../../core/CoreThing.h"' '#include <core/CoreThing.h>' \
    '#include "Near.h"' '#include <vector>' '#include <SDL2/SDL.h>' '#include "tinyxml.h"'
expect "includes in comments" pass core/Other.cpp '// #include "board/BoardThing.h"' \
    '/* a block' '#include "board/BoardThing.h"' '*/'

expect "an include whose path is on a continued line" fail core/Other.h '#include \' \
    '    "board/BoardThing.h"'
expect "an include continued inside its path" fail core/Other.h '#include "board/Board\' 'Thing.h"'
expect "an include continued inside its keyword" fail core/Other.h '#inc\' 'lude "board/BoardThing.h"'
expect "an include with a comment before its path" fail core/Other.h '#include /* x */ "board/BoardThing.h"'
expect "an include with a comment between # and include" fail core/Other.h '# /* x */ include <board/BoardThing.h>'
expect "an include with a comment over two lines before its path" fail core/Other.h '#include /* one' \
    'two */ "board/BoardThing.h"'
expect "an include after a comment over two lines" fail core/Other.h '/* one' 'two */ #include "board/BoardThing.h"'
expect "an include_next of a higher floor" fail core/Other.h '#include_next "video/Clip.h"'
expect "an import of a higher floor" fail core/Other.h '#import "board/BoardThing.h"'
# Forms the check cannot follow are refused, wherever they point.
expect "an include through a macro" fail board/Other.h '#define THING "core/CoreThing.h"' '#include THING'
expect "an include spelled with the digraph %:" fail board/Other.h '%:include "core/CoreThing.h"'
expect "a directive spelled with the digraph %:" fail board/Other.h '  %:  define KM_THING 1'
expect "a line continued out of a comment after an include" pass core/Other.h \
    '#include "core/CoreThing.h"  // the next line belongs to this comment \' 'class TBoardThing;'
expect "includes in comments over continued lines" pass core/Other.cpp '// a comment \' \
    '#include "board/BoardThing.h"' '/* #include "board/BoardThing.h" */ #include "core/CoreThing.h"'

# Every form of naming a class without its header.
expect "an indented declaration ahead" fail core/Other.h '  class TBoardThing;'
expect "a struct declared ahead inside a namespace" fail ui/Other.h 'namespace km {' 'struct TClip;' '}'
expect "a declaration ahead inside an anonymous namespace" fail core/Other.cpp 'namespace {' \
    '    class TBoardThing;' '}  // namespace'
expect "a declaration ahead over two lines" fail core/Other.h 'class' '    TBoardThing;'
expect "a second declaration ahead on one line" fail core/Other.h 'class TCoreThing; class TBoardThing;'
expect "a class named in a parameter" fail core/Other.h 'void Take(class TBoardThing* thing);'
expect "a struct named in a template argument" fail ui/Other.h '#include <vector>' \
    'std::vector<struct TClip*> clips;'
expect "a friend class of a higher floor" fail core/Other.h 'class TOther {' '    friend class TBoardThing;' '};'
expect "declarations that reach nothing" pass core/Other.h \
    'template <class TBoardThing> class TBox;' 'enum class TBoardThing2 { kOne };' \
    'void Work() {' '    class TBoardThing;' '}' '// class TBoardThing;' '/* struct TClip; */' \
    'const char* kText = "class TBoardThing;";' 'void Take(class TCoreThing* thing);'

expect "a declaration ahead with an attribute" fail core/Other.h 'class [[deprecated]] TBoardThing;'
expect "a declaration ahead with alignas and a GNU attribute" fail core/Other.h \
    'class alignas(8) __attribute__((visibility("default"))) TBoardThing;'
expect "a declaration ahead continued after its keyword" fail core/Other.h 'class \' '    TBoardThing;'
expect "a declaration ahead continued inside its name" fail core/Other.h 'class TBoard\' 'Thing;'
expect "a declaration ahead made by a macro" fail board/Other.h '#define KM_DECLARE(name) class name;' \
    'KM_DECLARE(TCoreThing)'
expect "a class named in a template's default argument" fail core/Other.h \
    'template <class T = class TBoardThing> struct TBox;'
expect "a struct named in a template's default value" fail ui/Other.h \
    'template <class T, int N = sizeof(struct TClip*)> struct TBox;'
expect "template parameters that reach nothing" pass core/Other.h \
    'template <template <class> class TBoardThing, class TClip = int, class... TWidget> struct TBox;' \
    'template <typename T, class = void> struct TBox2;'

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
