#!/usr/bin/env bash
# Fuzzes the XML engine for a given time, keeping what it finds in build/fuzz/corpus-long:
#   scripts/fuzz.sh SECONDS [JOBS]
# Crashes are written to build/fuzz/artifacts; each one becomes a regression case in tests/xml.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: $0 SECONDS [JOBS]}
jobs=${2:-4}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
corpus=build/fuzz/corpus-long
artifacts=build/fuzz/artifacts
mkdir -p "$corpus" "$artifacts"
exec build/fuzz/fuzz/xml/xml_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=4096 \
    -dict=fuzz/xml/xml.dict -artifact_prefix="$artifacts/" "$corpus" fuzz/xml/corpus
