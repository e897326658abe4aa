#!/usr/bin/env bash
# clang-tidy (bugprone, performance, clang-analyzer; see .clang-tidy) over every source the host
# build compiles, from its compile commands:
#   scripts/tidy.sh [build folder]     (default: build/host)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/host}
# The benchmarks need their peers' headers, which only the bench preset installs.
run-clang-tidy -p "$build" -j "$(nproc)" -quiet "$(pwd)/(text|xml|platform|orvo|tests)/"
