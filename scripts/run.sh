#!/usr/bin/env bash
# Sets everything up on a fresh Debian machine and starts Vantrel under Wine: on your X display if
# there is one, else on a virtual display (then a screenshot shows what it looks like).
# Vantrel keeps its list (Vantrel.xml) and its Log folder in its working folder, VANTREL_HOME
# (default ~/Vantrel).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh win
home=${VANTREL_HOME:-$HOME/Vantrel}
mkdir -p "$home"
exe=$(pwd)/build/win/app/Vantrel.exe
# One desktop is all a user needs; the test suite asks for more.
export VANTREL_DESKTOP_COUNT=1

if [ -n "${DISPLAY:-}" ]; then
    export VANTREL_DISPLAY=host
    echo "Starting Vantrel on $DISPLAY (working folder $home)"
    scripts/wine-session.sh build/win sh -c 'cd "$1" && wine "$2"' sh "$home" "$exe"
else
    shot="$(pwd)/build/win/vantrel-screen.png"
    echo "No X display: starting Vantrel on a virtual one (working folder $home)."
    echo "A screenshot is saved to $shot after a few seconds; stop with Ctrl+C."
    scripts/wine-session.sh build/win sh -c '
        cd "$1" && wine "$2" & sleep 5; import -window root "$3" 2>/dev/null || true; wait' \
        sh "$home" "$exe" "$shot"
fi
