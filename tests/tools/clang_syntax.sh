#!/usr/bin/env bash
# The clang pass (tools/clang-syntax.sh) on a small made-up tree with its own compile
# database: what clang warns of and gcc does not fails it, a quiet file passes, and the
# tests' files are left to the build. Usage: clang_syntax.sh CLANG_SYNTAX_SCRIPT
set -uo pipefail
script="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect CASE pass|fail FILE SOURCE: a fresh tree whose database names FILE (compiled with a
# define whose value is quoted, as CMake writes it) and a quiet file beside it.
expect() {
    local what=$1 want=$2 file=$3 text=$4
    rm -rf "$work/tree"
    mkdir -p "$work/tree/tools" "$work/tree/core" "$work/tree/build" "$(dirname "$work/tree/$file")"
    cp "$script" "$work/tree/tools/clang-syntax.sh"
    printf 'const char* Name() { return KM_NAME; }\n' > "$work/tree/core/Quiet.cpp"
    printf '%s\n' "$text" > "$work/tree/$file"
    local f sep="" define='-DKM_NAME=\\\"km\\\"'
    {
        echo "["
        for f in core/Quiet.cpp "$file"; do
            printf '%s{\n  "directory": "%s",\n' "$sep" "$work/tree/build"
            printf '  "command": "/usr/bin/c++ %s -I%s -Wall -Wextra -Wno-unused-parameter -std=c++17 -o %s -c %s",\n' \
                "$define" "$work/tree" "CMakeFiles/x.dir/$f.o" "$work/tree/$f"
            printf '  "file": "%s"\n}' "$work/tree/$f"
            sep=$',\n'
        done
        printf '\n]\n'
    } > "$work/tree/build/compile_commands.json"
    local out rc
    out=$(bash "$work/tree/tools/clang-syntax.sh" build 2>&1)
    rc=$?
    if [ "$want" = pass ] && [ "$rc" -ne 0 ]; then
        echo "FAIL $what: the pass refused it:"; echo "$out"; failures=$((failures + 1))
    elif [ "$want" = fail ] && { [ "$rc" -eq 0 ] || ! grep -q "warning\|error" <<<"$out"; }; then
        echo "FAIL $what: the pass let it through:"; echo "$out"; failures=$((failures + 1))
    else
        echo "ok   $what"
    fi
}

expect "quiet sources" pass app/Main.cpp 'int main() { return 0; }'
expect "a constant nothing reads" fail board/Board.cpp \
    "$(printf '%s\n' 'namespace {' 'constexpr float kUnused = 1.0f;' '}' 'int Board() { return 1; }')"
expect "a class with virtual functions deleted without a virtual destructor" fail mahjong/Preset.cpp \
    "$(printf '%s\n' '#include <memory>' 'struct Preset { virtual void Read() {} };' \
        'void Drop() { std::unique_ptr<Preset> p(new Preset()); }')"
expect "a side effect inside typeid" fail tools/player/Player.cpp \
    "$(printf '%s\n' '#include <typeinfo>' 'struct Effect { virtual ~Effect() = default; };' \
        'Effect* Next();' 'const char* Name() { return typeid(*Next()).name(); }')"
expect "a warning of a test file is left to the build" pass tests/core/SomeTest.cpp \
    "$(printf '%s\n' 'namespace {' 'constexpr float kUnused = 1.0f;' '}')"

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
