#!/usr/bin/env bash
# Checks the form of the C++ sources: every file as clang-format (the
# repository's .clang-format) writes it, and every include of a project
# header in src/ written from src/ ("channels/cellrules.h"), so that it goes
# through the include folders the build gives each library, never around
# them as a path relative to the including file; Qt headers are named
# without their module (<QWidget>, not <QtWidgets/QWidget>, which the Qt Core
# include folder would let a core library reach). Prints what is wrong and
# fails; `scripts/check-format.sh --fix` reformats the files instead.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    "$format" -i "${files[@]}"
    exit 0
fi
status=0
"$format" --dry-run --Werror "${files[@]}" || {
    echo "check-format: run scripts/check-format.sh --fix" >&2
    status=1
}
folders=$(cd src && find . -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | paste -sd'|')
if git grep -n -E '^#include "' -- 'src/*.cpp' 'src/*.h' |
        grep -v -E "#include \"($folders)/[^\"]+\""; then
    echo "check-format: write these includes from src/, as \"area/file.h\"" >&2
    status=1
fi
if git grep -n -E '^#include <Qt[A-Za-z]+/' -- 'src/*.cpp' 'src/*.h'; then
    echo "check-format: name Qt headers without their module (<QWidget>)" >&2
    status=1
fi
exit $status
