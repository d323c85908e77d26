#!/usr/bin/env bash
# The second compiler's pass (tools/syntax-pass.sh) on a small made-up tree with its own
# compile database, with gcc (as tools/test.sh runs it beside the clang build) and with
# clang: what that compiler alone warns of fails it, a quiet file passes, and the tests'
# files are left to the build. Usage: syntax_pass.sh SYNTAX_PASS_SCRIPT
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect COMPILER CASE pass|fail FILE SOURCE [PCH-FLAGS]: a fresh tree whose database names FILE
# (compiled with a define whose value is quoted, as CMake writes it, and the build's flags of
# a precompiled header when given) and a quiet file beside it.
expect() {
    local compiler=$1 what="$1: $2" want=$3 file=$4 text=$5 pch=${6:-}
    rm -rf "$work/tree"
    mkdir -p "$work/tree/tools" "$work/tree/core" "$work/tree/build" "$(dirname "$work/tree/$file")"
    cp "$script" "$work/tree/tools/syntax-pass.sh"
    printf 'const char* Name() { return KM_NAME; }\n' > "$work/tree/core/Quiet.cpp"
    printf '%s\n' "$text" > "$work/tree/$file"
    local f sep="" define='-DKM_NAME=\\\"km\\\"'
    {
        echo "["
        for f in core/Quiet.cpp "$file"; do
            printf '%s{\n  "directory": "%s",\n' "$sep" "$work/tree/build"
            printf '  "command": "/usr/bin/c++ %s -I%s -Wall -Wextra -Wno-unused-parameter -std=c++17%s -o %s -c %s",\n' \
                "$define" "$work/tree" "$pch" "CMakeFiles/x.dir/$f.o" "$work/tree/$f"
            printf '  "file": "%s"\n}' "$work/tree/$f"
            sep=$',\n'
        done
        printf '\n]\n'
    } > "$work/tree/build/compile_commands.json"
    local out rc
    out=$(SYNTAX_CXX=$compiler bash "$work/tree/tools/syntax-pass.sh" build 2>&1)
    rc=$?
    if [ "$want" = pass ] && [ "$rc" -ne 0 ]; then
        echo "FAIL $what: the pass refused it:"; echo "$out"; failures=$((failures + 1))
    elif [ "$want" = fail ] && { [ "$rc" -eq 0 ] || ! grep -q "warning\|error" <<<"$out"; }; then
        echo "FAIL $what: the pass let it through:"; echo "$out"; failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

for compiler in g++ clang++; do
    expect $compiler "quiet sources" pass app/Main.cpp 'int main() { return 0; }'
    expect $compiler "a warning of a test file is left to the build" pass tests/core/SomeTest.cpp \
        "$(printf '%s\n' '#include <cstring>' 'struct Tile { virtual ~Tile() = default; };' \
            'namespace {' 'constexpr float kUnused = 1.0f;' '}' \
            'void Clear(Tile& t) { std::memset(&t, 0, sizeof t); }')"
done
# The build's precompiled header (clang's or gcc's, as CMake writes their flags; a header
# bringing <string>) is left out: each file is read alone, so that a file leaving out a header
# the precompiled one brings fails.
mkdir -p "$work/pch"
echo '#include <string>' > "$work/pch/cmake_pch.hxx"
clang++ -DKM_NAME='"km"' -std=c++17 -x c++-header "$work/pch/cmake_pch.hxx" -o "$work/pch/cmake_pch.hxx.pch" ||
    { echo "FAIL: clang made no precompiled header"; exit 1; }
clang_pch=" -Xclang -include-pch -Xclang $work/pch/cmake_pch.hxx.pch -Xclang -include -Xclang $work/pch/cmake_pch.hxx"
gcc_pch=" -Winvalid-pch -include $work/pch/cmake_pch.hxx"
for compiler in g++ clang++; do
    for pch in "$clang_pch" "$gcc_pch"; do
        expect $compiler "quiet sources, the build's precompiled header left out" pass app/Main.cpp \
            "$(printf '%s\n' '#include <string>' 'int main() { return std::string("a").size() == 1 ? 0 : 1; }')" "$pch"
        expect $compiler "a header left out that the precompiled one brought" fail core/Name.cpp \
            'unsigned Size(const std::string& name) { return name.size(); }' "$pch"
    done
done
expect clang++ "a constant nothing reads" fail board/Board.cpp \
    "$(printf '%s\n' 'namespace {' 'constexpr float kUnused = 1.0f;' '}' 'int Board() { return 1; }')"
expect clang++ "a class with virtual functions deleted without a virtual destructor" fail mahjong/Preset.cpp \
    "$(printf '%s\n' '#include <memory>' 'struct Preset { virtual void Read() {} };' \
        'void Drop() { std::unique_ptr<Preset> p(new Preset()); }')"
expect clang++ "a side effect inside typeid" fail tools/player/Player.cpp \
    "$(printf '%s\n' '#include <typeinfo>' 'struct Effect { virtual ~Effect() = default; };' \
        'Effect* Next();' 'const char* Name() { return typeid(*Next()).name(); }')"
expect g++ "a memset over a class that is not plain data" fail board/Tile.cpp \
    "$(printf '%s\n' '#include <cstring>' '#include <string>' 'struct Tile { std::string face; };' \
        'void Clear(Tile& t) { std::memset(&t, 0, sizeof t); }')"
expect g++ "a class with virtual functions caught by value" fail core/Error.cpp \
    "$(printf '%s\n' 'struct Error { virtual ~Error() = default; };' \
        'int Try() { try { throw Error(); } catch (Error e) { return 1; } return 0; }')"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
