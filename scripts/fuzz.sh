#!/usr/bin/env bash
# Fuzzes the XML engine for a given time, keeping what it finds in build/fuzz/corpus-long[-TARGET]:
#   scripts/fuzz.sh SECONDS [JOBS] [TARGET]
# TARGET: document (the default), load, roundtrip (records through the writer and the reader) or
# edit (edits on a parsed document against a fresh parse). Crashes are written to
# build/fuzz/artifacts[-TARGET]; each one becomes a regression case in tests/xml.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: $0 SECONDS [JOBS] [TARGET]}
jobs=${2:-4}
target=${3:-document}
case "$target" in
document) binary=xml_fuzz seeds=fuzz/xml/corpus suffix="" ;;
load) binary=xml_load_fuzz seeds=fuzz/xml/load-corpus suffix=-load ;;
roundtrip) binary=xml_roundtrip_fuzz seeds=fuzz/xml/roundtrip-corpus suffix=-roundtrip ;;
edit) binary=xml_edit_fuzz seeds=fuzz/xml/edit-corpus suffix=-edit ;;
*) echo "unknown target: $target" >&2; exit 2 ;;
esac
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
corpus=build/fuzz/corpus-long$suffix
artifacts=build/fuzz/artifacts$suffix
mkdir -p "$corpus" "$artifacts"
exec "build/fuzz/fuzz/xml/$binary" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=4096 \
    -dict=fuzz/xml/xml.dict -artifact_prefix="$artifacts/" "$corpus" "$seeds"
