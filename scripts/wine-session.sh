#!/usr/bin/env bash
# Runs COMMAND in a Wine environment of its own:
#   scripts/wine-session.sh BUILD_DIR COMMAND [ARG...]
# - a private prefix, BUILD_DIR/wineprefix, created once and reused (see wine-prefix.sh);
# - a virtual X display started for this run and stopped after it (VANTREL_DISPLAY=host uses $DISPLAY);
# - quiet Wine output.
# Teardown stops only this build folder's Wine processes and the display this script started.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR COMMAND [ARG...]" >&2; exit 2; }
build=$(mkdir -p "$1" && cd "$1" && pwd)
shift

# VANTREL_DPI (default 96) picks a prefix whose screen has that resolution.
export WINEPREFIX="$build/wineprefix"
[ "${VANTREL_DPI:-96}" = 96 ] || WINEPREFIX="$build/wineprefix-dpi$VANTREL_DPI"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# The run ends with every prefix of this build folder that it started (a test may run in a prefix of
# another resolution, see wine-exec.sh).
stop_prefixes() {
    local prefix
    for prefix in "$build"/wineprefix*/; do
        [ -f "$prefix/.vantrel-ready" ] && WINEPREFIX=${prefix%/} wineserver -k >/dev/null 2>&1
    done
    return 0
}

xvfb_pid=""
teardown() {
    stop_prefixes
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
}
trap teardown EXIT

if [ "${VANTREL_DISPLAY:-}" != host ] || [ -z "${DISPLAY:-}" ]; then
    fd_file=$(mktemp)
    Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp 7>"$fd_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$fd_file" ] && break
        sleep 0.05
    done
    [ -s "$fd_file" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$fd_file")"
    rm -f "$fd_file"
fi

"$(dirname "$0")/wine-prefix.sh"
{
    flock 9
    # A prefix that is still settling (a loaded machine, a prefix made a moment ago) can fail its
    # first program; the run starts only once a program has gone through.
    for attempt in 1 2 3 4 5; do
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&- && break
        echo "Wine is not ready yet (attempt $attempt)" >&2
        sleep 1
    done
} 9>"$WINEPREFIX.lock"

set +e
"$@"
rc=$?
exit $rc
