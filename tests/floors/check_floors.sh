#!/usr/bin/env bash
# The floor check on small made-up trees: what it lets through, what it stops and what it
# refuses as a form it cannot follow, for includes and for classes named without their
# header, in every form the compiler takes, in files of any name; and, on the objects of a
# small build, for functions and globals used from a folder that may not reach them.
# Usage: check_floors.sh CHECK_SCRIPT
set -uo pipefail
check="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A tree of three floors: core (1), ui and video (3, side by side), board (7); each folder
# defines one class in a header. Each case gets a fresh tree of its own under $work (all
# removed at the end); make_tree DIR... also makes those folders in it. Every process counts
# here: the check runs once per case, on a machine that may be loaded, so the trees' folders
# are made by one mkdir for all the cases, and a case's own folders only where it has some.
trees=0
mkdir -p "$work"/tree{1..128}/{core,ui,video,board}
make_tree() {
    trees=$((trees + 1))
    tree="$work/tree$trees"
    local dirs=() d
    [ -d "$tree" ] || dirs+=("$tree"/{core,ui,video,board})
    for d in "$@"; do [ -d "$tree/$d" ] || dirs+=("$tree/$d"); done
    [ ${#dirs[@]} -eq 0 ] || mkdir -p "${dirs[@]}"
    printf '#pragma once\nclass TCoreThing {\n};\n' > "$tree/core/CoreThing.h"
    printf '#pragma once\nclass TWidget : public TCoreThing {\n};\n' > "$tree/ui/Widget.h"
    printf '#pragma once\nstruct TClip final {\n};\n' > "$tree/video/Clip.h"
    printf '#pragma once\n#include "core/CoreThing.h"\nclass TBoardThing {\n};\n' > "$tree/board/BoardThing.h"
}

# run_check ARG...: the check's exit code in rc and what it printed in out, without a
# subshell.
run_check() {
    bash "$check" "$@" >"$work/out" 2>&1
    rc=$?
    out=""
    IFS= read -r -d '' out <"$work/out" || true
}

# verdict CASE pass|fail RC OUTPUT: the case's line, and its count when the check did not do
# what the case wants.
verdict() {
    if [ "$2" = pass ] && [ "$3" -ne 0 ]; then
        echo "FAIL $1: the check refused it:"; echo "$4"; failures=$((failures + 1))
    elif [ "$2" = fail ] && [ "$3" -eq 0 ]; then
        echo "FAIL $1: the check let it through:"; echo "$4"; failures=$((failures + 1))
    else
        echo "ok   $1"
    fi
}

# expect CASE pass|fail FILE LINE...: adds the lines to FILE of a fresh tree (FILE may be
# "FILE1+FILE2": the first line goes to the first file, the rest to the second; either may
# lie at the root or in a folder of no floor) and runs the check.
expect() {
    local what=$1 want=$2 file=$3 first=""
    shift 3
    if [[ $file == *+* ]]; then
        first=${file%%+*}
        file=${file#*+}
    fi
    local dirs=()
    [[ $file != */* ]] || dirs+=("${file%/*}")
    [[ $first != */* ]] || dirs+=("${first%/*}")
    make_tree "${dirs[@]}"
    # LINK="PATH TARGET" (set for one case) adds a link to the tree.
    [ -z "${LINK:-}" ] || ln -s "${LINK#* }" "$tree/${LINK%% *}"
    if [ -n "$first" ]; then
        printf '%s\n' "$1" >> "$tree/$first"
        shift
    fi
    printf '%s\n' "$@" >> "$tree/$file"
    run_check "$tree"
    verdict "$what" "$want" "$rc" "$out"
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
# Through links of the tree: an include reaches where the link leads.
LINK="core/boardlink ../board" expect "an include through a folder link up a floor" fail core/Other.h \
    '#include "core/boardlink/BoardThing.h"'
LINK="core/boardlink ../board" expect "an include near its file through a folder link" fail core/Other.h \
    '#include "boardlink/BoardThing.h"'
LINK="boardlink board" expect "an include through a link at the root" fail core/Other.h \
    '#include <boardlink/BoardThing.h>'
LINK="core/Clip.h ../video/Clip.h" expect "an include of a file link to a folder beside" fail ui/Other.h \
    '#include "core/Clip.h"'
LINK="core/boardlink ../board" expect "an include climbing back from where a link leads" fail core/Other.h \
    '#include "core/boardlink/../video/Clip.h"'
LINK="core/outside $work" expect "an include through a link out of the tree" fail core/Other.h \
    '#include "core/outside/Outside.h"'
LINK="board/corelink ../core" expect "an include through a folder link down a floor" pass board/Other.h \
    '#include "board/corelink/CoreThing.h"'

# An include that resolves to a file of the tree outside the floors' folders, whose own
# includes and declarations the check does not read, or that names an absolute path.
expect "an include of a header in docs/ that reaches up" fail docs/Pass.h+core/Other.h \
    '#include "board/BoardThing.h"' '#include "docs/Pass.h"'
expect "an include of a header in assets/ in angle brackets" fail assets/Pass.h+core/Other.cpp \
    'class TBoardThing;' '#include <assets/Pass.h>'
expect "an include of docs/ climbing from its file" fail docs/Pass.h+core/sub/Other.cpp \
    '#pragma once' '#include "../../docs/Pass.h"'
expect "an include of a header at the root" fail Root.h+core/Other.h '#pragma once' '#include "Root.h"'
LINK="core/docslink ../docs" expect "an include through a link to docs/" fail docs/Pass.h+core/Other.h \
    '#pragma once' '#include "core/docslink/Pass.h"'
LINK="core/docslink ../docs" expect "an include near its file through a link to docs/" fail docs/Pass.h+core/Other.h \
    '#pragma once' '#include "docslink/Pass.h"'
expect "an include of a higher floor by an absolute path" fail core/Other.h \
    "#include \"$work/tree$((trees + 1))/board/BoardThing.h\""
expect "an include of a library's header by an absolute path" fail core/Other.cpp '#include </usr/include/stdio.h>'
expect "headers in docs/ and at the root that no floor includes, beside libraries' headers" pass \
    docs/Notes.h+core/Other.cpp '#include "board/BoardThing.h"' '#include <stdio.h>' '#include "tinyxml.h"' \
    '#include <SDL2/SDL.h>'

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
# An elaborated name anywhere but in `class X;` on its own declares X in the namespace around
# it, inside a class body too.
expect "a class named in an alias inside a class body" fail core/Other.h \
    'struct TFoolFloor { using Board = class TBoardThing; Board* b = nullptr; };'
expect "a class named in an alias template inside a nested class" fail core/Other.h 'namespace km {' \
    'struct TOuter {' '    struct TInner {' '        template <class T> using Board = class TBoardThing;' '    };' '};' '}'
expect "a class named in an alias inside a class, at a namespace" fail ui/Other.h 'namespace km { using Clip = struct TClip; }'
expect "a class named in a member's type" fail core/Other.h 'struct TBox {' '    class TBoardThing* board = nullptr;' '};'
expect "a class named in a typedef inside a class body" fail core/Other.h 'struct TBox { typedef class TBoardThing Board; };'
expect "a struct named in a member function's parameter" fail ui/Other.h 'struct TBox {' \
    '    void Take(struct TClip* clip);' '};'
expect "a class named in a member function's return type" fail core/Other.h 'class TBox {' 'public:' \
    '    class TBoardThing* Make();' '};'
expect "a class named in a template argument of a member" fail core/Other.h '#include <vector>' \
    'struct TBox { std::vector<class TBoardThing*> boards; };'
expect "a class named in an alias after an access specifier and an attribute" fail core/Other.h \
    'class TBox {' 'private:' '    [[maybe_unused]] int mCount = 0;' '    using Board = class TBoardThing;' '};'
expect "classes of its own floor or below named in class bodies" pass board/Other.h \
    'struct TBox {' '    using Core = class TCoreThing;' '    using Own = class TBoardThing;' '    typedef struct TClip Clip;' \
    '    friend class TCoreThing;' '    class TWidget* widget = nullptr;' '    void Take(struct TBoardThing* board);' '};'
expect "higher floors' names declared on their own as members or a local class" pass core/Other.h \
    'struct TBox { class TBoardThing; using Member = TBoardThing; };' 'struct TBox2 {' 'public:' '    class TWidget;' \
    '    [[deprecated]] struct TClip;' '    template <class T> class TBoardThing;' '};' \
    'inline void Work() { class TBoardThing; }'
expect "declarations that reach nothing" pass core/Other.h \
    'template <class TBoardThing> class TBox;' 'enum class TBoardThing2 { kOne };' \
    'void Work() {' '    class TBoardThing;' '}' '// class TBoardThing;' '/* struct TClip; */' \
    'const char* kText = "class TBoardThing;";' 'void Take(class TCoreThing* thing);'

expect "a declaration ahead with an attribute" fail core/Other.h 'class [[deprecated]] TBoardThing;'
expect "a declaration ahead with alignas and a GNU attribute" fail core/Other.h \
    'class alignas(8) __attribute__((visibility("default"))) TBoardThing;'
# Digraphs are the tokens they stand for: `<:` `:>` brackets, `<%` `%>` braces.
expect "a declaration ahead with an attribute spelled with digraphs" fail core/Other.h \
    'class <:<:maybe_unused:>:> TBoardThing;'
expect "an opaque enum declaration with an attribute spelled with digraphs" fail board/State.h+core/Other.h \
    'enum BoardState : int32_t { kIdle };' 'enum <:<:maybe_unused:>:> BoardState : int32_t;'
expect "a declaration ahead after a class body closed with the digraph %>" fail core/Other.h \
    'namespace km {' 'struct TA { int a; %>;' 'class TBoardThing;' '}'
expect "a class defined with digraph braces a floor up, declared ahead" fail board/Impl.h+core/Other.h \
    'class TBoardImpl <% %>;' 'class TBoardImpl;'
expect "digraphs read as the compiler reads them" pass core/Other.h \
    'class TOuter <% class TBoardThing; %>;' 'void Work() <% struct TClip; %>' 'int gA<:2:>;' \
    'template <class T> struct TBox;' 'template <class T = TBox<::TCoreThing>, class TWidget = int> struct TOther;'
expect "a declaration ahead continued after its keyword" fail core/Other.h 'class \' '    TBoardThing;'
expect "a declaration ahead continued inside its name" fail core/Other.h 'class TBoard\' 'Thing;'
expect "a declaration ahead made by a macro" fail board/Other.h '#define KM_DECLARE(name) class name;' \
    'KM_DECLARE(TCoreThing)'
expect "a class key passed to a macro" fail board/Other.h '#define KM_DECLARE(key, name) key name;' \
    'KM_DECLARE(class, TCoreThing)'
expect "a class key passed last to a macro" fail board/Other.h '#define KM_DECLARE(name, key) key name;' \
    'KM_DECLARE(TCoreThing, struct)'
expect "a class key made by pasting tokens" fail board/Other.h '#define KM_KEY cl ## ass' \
    'KM_KEY TCoreThing;'
expect "a class key made by pasting tokens with the digraph %:%:" fail board/Other.h '#define KM_KEY cl %:%: ass' \
    'KM_KEY TCoreThing;'
expect "a class named in a template's default argument" fail core/Other.h \
    'template <class T = class TBoardThing> struct TBox;'
expect "a struct named in a template's default value" fail ui/Other.h \
    'template <class T, int N = sizeof(struct TClip*)> struct TBox;'
expect "template parameters that reach nothing" pass core/Other.h \
    'template <template <class> class TBoardThing, class TClip = int, class... TWidget> struct TBox;' \
    'template <typename T, class = void> struct TBox2;'

# Enumerations declared ahead (opaque declarations) are held to the floors as classes are.
expect "an opaque enum declaration of a higher floor's enumeration" fail board/State.h+core/Other.h \
    'enum BoardState : int32_t { kIdle };' 'enum BoardState : int32_t;'
expect "a scoped enum declared ahead from a folder beside, with an attribute, over two lines" fail \
    video/Mode.h+ui/Other.h 'enum class ClipMode { kLoop };' 'enum struct [[deprecated]]' '    ClipMode : unsigned char;'
expect "an opaque enum declaration of a lower floor's enumeration" pass core/State.h+board/Other.h \
    'enum CoreState : int { kIdle };' 'enum class CoreState2;' 'enum CoreState : int;'
expect "enumerations that reach nothing" pass board/State.h+core/Other.h 'enum BoardState : int { kIdle };' \
    'class TOuter {' '    enum BoardState : int;' '};' 'void Work() {' '    enum class BoardState;' '}' \
    'enum class BoardState2 : int { kOne };' 'enum : int { kAnonymous };'
expect "an enumeration declared by a macro" fail core/Other.h '#define KM_ENUM(name) enum name : int;'

# Where the code stands is read from its braces, `namespace` and `extern "C"`: a macro that
# holds them, a conditional whose branches leave braces or a declaration open, and a file
# that ends with one open or closes one it did not open, are refused.
expect "a namespace opened through a macro" fail core/Other.h '#define KM_NAMESPACE namespace' \
    'KM_NAMESPACE km { class TBoardThing; }'
expect "a linkage block opened through a macro" fail core/Other.h '#define KM_C_LINKAGE extern "C"' \
    'KM_C_LINKAGE { struct TBoardThing; }'
expect "a class body closed by a macro" fail core/Other.h '#define KM_END }' 'struct TBox { KM_END;' \
    'class TBoardThing;'
expect "a function's body closed and another opened by macros" fail core/Other.cpp '#define KM_END }' \
    '#define KM_BEGIN {' 'void Work() { KM_END;' 'class TBoardThing;' 'void Rest() KM_BEGIN }'
expect "a conditional whose first branch begins an alias" fail core/Other.h 'struct TBox {' '#if 1' \
    '    using Board =' '#else' '    ;' '#endif' '    class TBoardThing;' '};'
expect "a conditional whose branches each open a function's body" fail core/Other.cpp '#if 1' 'void Work() {' \
    '#else' 'void Rest() {' '#endif' '}' 'class TBoardThing;'
expect "an included file that closes a brace of its includer" fail core/Close.inc+core/Other.cpp '}' \
    'void Work() {' '#include "core/Close.inc"' 'class TBoardThing;'
expect "an included file that ends inside a declaration its includer goes on with" fail \
    core/Open.inc+core/Other.h 'using Board =' 'struct TBox {' '#include "core/Open.inc"' '    class TBoardThing;' '};'
expect "macros with braces that close in them, conditionals and included members" pass \
    core/Members.inc+core/Other.cpp 'int mCount = 0;' '#define KM_EMPTY_BODY { }' \
    '#define KM_CHECK(x) do { if (!(x)) return; } while (0)' 'struct TBox {' '#include "core/Members.inc"' '};' \
    '#if defined(KM_X)' 'int Work() { return 1; }' '#elif defined(KM_Y)' 'int Work() { return 2; }' '#else' \
    'int Work() {' '#ifdef KM_Z' '    return 3;' '#endif' '    return 4;' '}' '#endif' 'void Rest() KM_EMPTY_BODY'
# A raw string holds quotes and comment marks that a plain string's reading takes for code.
expect "a raw string literal" fail core/Other.cpp 'const char* kText = R"x( " )x"; class TBoardThing;'
expect "strings and names that end in R" pass core/Other.cpp 'const char* kTextR = "R";' "char cR = 'R';" \
    'const char* kLR = u8"LR";'

# A function looked up by its name at run time reaches whatever defines the name.
expect "a function looked up by its name at run time" fail core/Other.cpp '#include <dlfcn.h>' \
    'void Call() { reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "BoardWork"))(); }'
expect "a look-up by name in a macro" fail core/Other.h '#define KM_FIND(name) dlvsym(RTLD_DEFAULT, name, "V1")'
expect "the look-up the check lists, of the Theora library's functions" pass video/TheoraLibrary.cpp \
    '#include <dlfcn.h>' 'void* Find(void* library) { return dlsym(library, "th_info_init"); }'

# Files of any name: a file that a source includes is read whatever its name ends in.
expect "an include of a higher floor in an included .inc file" fail core/Other.cpp+core/Parts.inc \
    '#include "core/Parts.inc"' '#include "board/BoardThing.h"'
expect "a declaration ahead in a .ipp file" fail core/Thing.ipp 'class TBoardThing;'
expect "an include of a higher floor's .ipp file" fail core/Other.h '#include "board/Impl.ipp"'
expect "a class defined in a higher floor's .ipp file, declared ahead" fail board/Impl.ipp+core/Other.h \
    'class TBoardImpl {};' 'class TBoardImpl;'
expect "an .inc file that reaches down" pass board/Parts.inc '#include "core/CoreThing.h"' 'class TCoreThing;'
expect "a file of another encoding" fail core/Latin1.inc "$(printf '// \351t\351')" 'class TBoardThing;'

# expect_bytes CASE pass|fail FILE FORMAT [FILE FORMAT]...: a fresh tree with each FILE
# written by printf from its FORMAT (a zero byte as \000), then the check run on it.
expect_bytes() {
    local what=$1 want=$2
    shift 2
    make_tree
    while [ $# -ge 2 ]; do
        printf "$2" >"$tree/$1"
        shift 2
    done
    run_check "$tree"
    verdict "$what" "$want" "$rc" "$out"
}
# A file with a zero byte is not read. A compiler reads past one in a comment: a file with
# a C or C++ name that holds one, and a file a source includes that holds one, are refused.
expect_bytes "a header with a zero byte in a comment, declaring a higher floor's class ahead" fail \
    core/Other.h '#pragma once\n// \000\nclass TBoardThing;\n'
expect_bytes "a source with a zero byte in a comment, including a higher floor" fail \
    core/Other.cpp '/* \000 */\n#include "board/BoardThing.h"\n'
expect_bytes "an included file of another name with a zero byte" fail \
    core/Other.cpp '#include "core/Parts.dat"\n' core/Parts.dat '// \000\n#include "board/BoardThing.h"\n'
expect_bytes "a file with a zero byte that nothing includes, of no C or C++ name" pass \
    core/Data.bin '#include "board/BoardThing.h"\nclass TBoardThing;\n\000\001'

# expect_link CASE pass|fail @FILE LINE... [@FILE LINE...]: a fresh tree with these files
# added (each @FILE followed by its lines; a FILE under system/ goes to a folder out of the
# tree, a library's, that the compiler searches), every .cpp of it but those named Unbuilt
# built into an object by one run of the compiler, the compile database written as CMake
# writes it, then the check run on the tree and the build. The sources of a case have
# names of their own (the compiler names each object after its source).
expect_link() {
    local what=$1 want=$2 cxx=${CXX:-c++} file="" arg
    shift 2
    local dirs=() files=() sources=() compiled=()
    for arg in "$@"; do
        if [[ $arg == @system/* ]]; then
            dirs+=("../build$((trees + 1))/system")
        elif [[ $arg == @* ]]; then
            file=${arg#@}
            dirs+=("${file%/*}")
            files+=("$file")
        fi
    done
    make_tree "${dirs[@]}" "../build$((trees + 1))/objects"
    local build="$work/build$trees"
    for arg in "$@"; do
        if [[ $arg == @system/* ]]; then
            file="$build/${arg#@}"
        elif [[ $arg == @* ]]; then
            file="$tree/${arg#@}"
        else
            printf '%s\n' "$arg" >>"$file"
        fi
    done
    local -A named=()
    for file in "${files[@]}"; do
        [[ $file == *.cpp ]] || continue
        if [ -n "${named[${file##*/}]:-}" ]; then
            echo "FAIL $what: two sources named ${file##*/}"; failures=$((failures + 1)); return
        fi
        named[${file##*/}]=1
        sources+=("$tree/$file")
        [[ $file == *Unbuilt* ]] || compiled+=("$tree/$file")
    done
    if [ ${#compiled[@]} -gt 0 ] && ! (cd "$build/objects" && "$cxx" -std=c++17 -I"$tree" -isystem "$build/system" -c "${compiled[@]}"); then
        echo "FAIL $what: its sources do not compile"; failures=$((failures + 1)); return
    fi
    local db="$build/compile_commands.json" first=1 source object
    echo "[" >"$db"
    for source in "${sources[@]}"; do
        object=${source##*/}
        object="objects/${object%.cpp}.o"
        [ $first -eq 1 ] || echo "}," >>"$db"
        first=0
        printf '{\n  "directory": "%s",\n  "command": "%s -std=c++17 -I%s -isystem %s -o %s -c %s",\n  "file": "%s"\n' \
            "$build" "$cxx" "$tree" "$build/system" "$object" "$source" "$source" >>"$db"
    done
    [ $first -eq 1 ] || echo "}" >>"$db"
    echo "]" >>"$db"
    run_check --objects "$build" "$tree"
    verdict "$what" "$want" "$rc" "$out"
}

expect_link "a function declared by hand and defined a floor up" fail \
    @core/Low.cpp 'void BoardWork();' 'void CoreWork() { BoardWork(); }' @board/High.cpp 'void BoardWork() {}'
expect_link "a global declared by hand and defined in a folder beside" fail \
    @ui/Low.cpp 'extern int gClipCount;' 'int CountClips() { return gClipCount; }' @video/Clip.cpp 'int gClipCount = 3;'
expect_link "a member function of a class of a folder beside, declared by hand" fail \
    @ui/Low.cpp 'struct TClipCounter { int Count(); };' 'int CountClips() { TClipCounter c; return c.Count(); }' \
    @video/Counter.cpp 'struct TClipCounter { int Count(); };' 'int TClipCounter::Count() { return 2; }'
expect_link "calls down, a template and an inline function on two floors, a test reaching up" pass \
    @core/Twice.h 'template <class T> T Twice(T v) { return v + v; }' 'inline int Three() { return 3; }' \
    @core/Low.cpp '#include "core/Twice.h"' 'int CoreWork() { return Twice(Three()); }' \
    @board/High.cpp '#include "core/Twice.h"' 'int CoreWork();' 'int BoardWork() { return CoreWork() + Twice(Three()); }' \
    @tests/HighTest.cpp 'int BoardWork();' 'int main() { return BoardWork(); }'
expect_link "the link up the check lists for the object factory" pass \
    @scene/Factory.cpp 'void RegisterPuzzleObjects();' 'void Fill() { RegisterPuzzleObjects(); }' \
    @scene_objects/Puzzles.cpp 'void RegisterPuzzleObjects() {}'
expect_link "a link up the check does not list, from the same folder" fail \
    @scene/Factory.cpp 'void RegisterOtherObjects();' 'void Fill() { RegisterOtherObjects(); }' \
    @scene_objects/Others.cpp 'void RegisterOtherObjects() {}'
expect_link "a weak reference to a function defined a floor up" fail \
    @core/Low.cpp 'void BoardWork() __attribute__((weak));' 'void CoreWork() { if (BoardWork) BoardWork(); }' \
    @board/High.cpp 'void BoardWork() {}'
expect_link "a weak reference to a global defined in a folder beside" fail \
    @ui/Low.cpp 'extern int gClipCount __attribute__((weak));' 'int CountClips() { return &gClipCount ? gClipCount : 0; }' \
    @video/Clip.cpp 'int gClipCount = 3;'
expect_link "a weak default below that a definition a floor up replaces" fail \
    @core/Hook.cpp '__attribute__((weak)) void Hook() {}' \
    @core/Low.cpp 'void Hook();' 'void CoreWork() { Hook(); }' @board/High.cpp 'void Hook() {}'
expect_link "a weak default below, called in its own object, that a definition a floor up replaces" fail \
    @core/Low.cpp '__attribute__((weak)) void Hook() {}' 'void CoreWork() { Hook(); }' \
    @board/High.cpp 'void Hook() {}'
expect_link "a weak default nothing replaces, used from above" pass \
    @core/Hook.cpp '__attribute__((weak)) void Hook() {}' \
    @board/High.cpp 'void Hook();' 'void BoardWork() { Hook(); }'
expect_link "a function looked up by its name in a library's header the sources' check does not read" fail \
    @system/Lookup.h '#include <dlfcn.h>' 'inline void* Find(const char* name) { return dlsym(RTLD_DEFAULT, name); }' \
    @core/Low.cpp '#include <Lookup.h>' 'void CoreWork() { reinterpret_cast<void (*)()>(Find("BoardWork"))(); }' \
    @board/High.cpp 'void BoardWork() {}'
expect_link "the look-up the check lists, in its object" pass \
    @video/TheoraLibrary.cpp '#include <dlfcn.h>' 'void* Find(void* library) { return dlsym(library, "th_info_init"); }'
expect_link "a source the database names that was not built" fail \
    @core/Low.cpp 'int CoreWork() { return 1; }' @core/Unbuilt.cpp 'int Late() { return 2; }'

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
