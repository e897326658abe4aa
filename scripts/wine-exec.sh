#!/usr/bin/env bash
# Runs one Windows program in the current Wine session (see wine-session.sh); CMake uses it as the
# emulator for every Windows test. A test may name a prefix of its own (WINEPREFIX, with the
# VANTREL_DPI it is made for): it is made ready here, once, and the session's end stops it.
set -u
: "${WINEPREFIX:?run inside scripts/wine-session.sh}"
"$(dirname "$0")/wine-prefix.sh"
exec wine "$@"
