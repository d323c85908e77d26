#!/usr/bin/env bash
# Compiles every source of the game, the engine and the tools (not the tests) once more
# with the other compiler, syntax only, warnings as errors: the build's compiler (clang in
# tools/test.sh) lets by what gcc warns of (a memset over a class that is not plain data, a
# class with virtual functions caught by value) and the other way round, and the build keeps both
# compilers quiet. Each file is compiled with the flags its build gives it, read from the
# build folder's compile_commands.json (CMake writes it at configure time), on every
# processor at once (SYNTAX_JOBS files at once when set). The compiler is SYNTAX_CXX, g++
# without it.
# Usage: tools/syntax-pass.sh [BUILD_DIR]   (default build-tests)
set -euo pipefail
cd "$(dirname "$0")/.."
source_root=$(pwd -P)
build=${1:-build-tests}
database="$build/compile_commands.json"
[ -f "$database" ] || { echo "syntax-pass: no $database (configure the build first)"; exit 1; }
compiler=${SYNTAX_CXX:-g++}
command -v "$compiler" >/dev/null || { echo "syntax-pass: $compiler not found (tools/install-deps.sh installs it)"; exit 1; }

# CMake writes one "directory", "command", "file" triple per source, a key to a line. The
# command is JSON-quoted: \" and \\ stand for " and \.
jobs=$(mktemp -d)
trap 'rm -rf "$jobs"' EXIT
awk -v root="$source_root/" -v jobs="$jobs" '
    function Unquote(s,    out) {
        out = ""
        while (match(s, /\\./)) {
            out = out substr(s, 1, RSTART - 1) substr(s, RSTART + 1, 1)
            s = substr(s, RSTART + 2)
        }
        return out s
    }
    /^ *"directory": / { dir = $0; sub(/^ *"directory": "/, "", dir); sub(/",?$/, "", dir) }
    /^ *"command": / { cmd = $0; sub(/^ *"command": "/, "", cmd); sub(/",?$/, "", cmd) }
    /^ *"file": / {
        file = $0; sub(/^ *"file": "/, "", file); sub(/",?$/, "", file)
        if (index(file, root) != 1) next
        rel = substr(file, length(root) + 1)
        if (rel ~ /^tests\// || rel ~ /^build/) next
        cmd = Unquote(cmd)
        # The compiler, then the object file it would write: the other compiler replaces
        # the one and writes nothing instead of the other.
        sub(/^[^ ]+ /, "", cmd); sub(/ -o [^ ]+ /, " ", cmd)
        # The precompiled header of the build is for the build compiler alone, and a source
        # is read here without it, so that one leaving out a header it needs is found.
        gsub(/ -Xclang -include(-pch)? -Xclang [^ ]+/, "", cmd)
        gsub(/ -include [^ ]*cmake_pch[^ ]*/, "", cmd); gsub(/ -Winvalid-pch/, "", cmd)
        n++
        out = jobs "/" n ".sh"
        printf "cd \"%s\" && exec \"$SYNTAX_CXX\" -Wall -Wextra -Werror %s -fsyntax-only 2>\"%s.out\"\n", dir, cmd, out > out
        close(out)
    }
    END { if (!n) { print "syntax-pass: no source of the tree in the database" > "/dev/stderr"; exit 1 } }
' "$database"

count=$(find "$jobs" -name '*.sh' | wc -l)
export SYNTAX_CXX="$compiler"
# Every file is compiled even after a failure, so that one run shows every warning; a
# warning of a header comes once for each file that includes it, so each is listed once,
# after the whole output of the first file that failed.
if find "$jobs" -name '*.sh' -print0 | xargs -0 -n1 -P"${SYNTAX_JOBS:-$(nproc)}" bash; then
    echo "syntax-pass: $count files, no warning ($("$compiler" --version | head -n1))"
else
    first=$(find "$jobs" -name '*.out' -size +0 | sort | head -n1)
    [ -n "$first" ] && cat "$first"
    echo "syntax-pass: every warning and error, once:"
    cat "$jobs"/*.out | grep -E ': (warning|error|fatal error): ' | sort -u
    exit 1
fi
