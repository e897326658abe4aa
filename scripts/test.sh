#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and runs every test: the portable core natively
# under the sanitizers, then the Windows program and its tests under Wine on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh host win fuzz
jobs=$(nproc)

echo "== formatting"
scripts/format.sh --check

echo "== portable core (native, ASan + UBSan)"
ctest --preset host -j "$jobs"

echo "== XML engine under libFuzzer (fixed number of inputs)"
ctest --preset fuzz

echo "== Windows program (under Wine)"
# A test that drives the shared virtual desktop can lose a key to a window still settling on a
# loaded machine; it gets one more try, and its first failure stays in the output.
scripts/wine-session.sh build/win ctest --preset win -j "$jobs" --repeat until-pass:2
