#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and runs every test: the portable core natively
# under the sanitizers, then the Windows program and its tests under Wine on a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every warning is an error here, as in CI.
export VANTREL_WERROR=ON
scripts/setup.sh host win fuzz
jobs=$(nproc)

echo "== formatting"
scripts/format.sh --check

echo "== static analysis of the portable core (clang-tidy)"
scripts/tidy.sh build/host

echo "== portable core (native, ASan + UBSan)"
ctest --preset host -j "$jobs"

echo "== XML engine under libFuzzer (fixed number of inputs)"
ctest --preset fuzz -j "$jobs"

echo "== Windows program (under Wine)"
# Each test runs once, on a desktop of its own or on a shared server (see README, "How the tests run").
scripts/wine-session.sh build/win ctest --preset win -j "$jobs"
