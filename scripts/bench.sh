#!/usr/bin/env bash
# Builds the benchmarks and runs them, every one or those named:
#   scripts/bench.sh [NAME...]        (e.g. xml_parse_bench startup_bench)
# The portable ones run natively (optimised build, build/bench); the Windows ones under Wine on a
# virtual display (build/win), each side by side with its peer in one run. They print their
# figures; nothing is timed as a test.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh bench win
cmake --build --preset bench --target benchmarks
cmake --build --preset win --target benchmarks

wanted() {
    [ $# -eq 1 ] && return 0
    local name=$1 w
    shift
    for w in "$@"; do
        [ "$w" = "$name" ] && return 0
    done
    return 1
}

native=()
while IFS= read -r exe; do
    wanted "$(basename "$exe")" "$@" && native+=("$exe")
done < <(find build/bench/bench -type f -name '*_bench' -perm -u+x | sort)
windows=()
while IFS= read -r exe; do
    wanted "$(basename "$exe" .exe)" "$@" && windows+=("$(pwd)/$exe")
done < <(find build/win/bench -type f -name '*_bench.exe' | sort)

for exe in "${native[@]}"; do
    echo "== $(basename "$exe") (native)"
    "$exe"
done
if [ ${#windows[@]} -gt 0 ]; then
    scripts/wine-session.sh build/win sh -c 'for exe; do echo "== $(basename "$exe" .exe) (under Wine)"; wine "$exe"; done' \
        sh "${windows[@]}"
fi
