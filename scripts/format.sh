#!/usr/bin/env bash
# Applies clang-format to every C++ source of the project; --check only reports what differs.
# The files are those git knows (tracked or new, not ignored): without git or outside the project's
# repository there is no list, and that is a failure, not a clean check.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! listed=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' 'orvo/include/*'); then
    echo "format.sh: cannot list the project's files (git missing, or not inside the repository)" >&2
    exit 1
fi
mapfile -t files < <(grep -v -E '\.(gitkeep|md)$' <<<"$listed" | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ ${#files[@]} -eq 0 ]; then
    echo "format.sh: no C++ sources found" >&2
    exit 1
fi
if [ "${1:-}" = --check ]; then
    clang-format --dry-run -Werror "${files[@]}"
else
    clang-format -i "${files[@]}"
fi
