#!/usr/bin/env bash
# Runs COMMAND in a Wine environment of its own:
#   scripts/wine-session.sh BUILD_DIR COMMAND [ARG...]
# - a private prefix, BUILD_DIR/wineprefix, created once and reused;
# - a virtual X display started for this run and stopped after it (VANTREL_DISPLAY=host uses $DISPLAY);
# - quiet Wine output.
# Teardown stops only this prefix's Wine processes and the display this script started.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR COMMAND [ARG...]" >&2; exit 2; }
build=$(mkdir -p "$1" && cd "$1" && pwd)
shift

export WINEPREFIX="$build/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

xvfb_pid=""
teardown() {
    wineserver -k >/dev/null 2>&1 || true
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

prefix_setup() {
    wineboot -i </dev/null >/dev/null 2>&1
    local reg=(wine reg add)
    # Without a window manager, Wine's managed windows make every hide and tray removal take ~2 s.
    "${reg[@]}" 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
    # A crash must end the process as Windows does under SEM_NOGPFAULTERRORBOX, not hang in a dialog.
    "${reg[@]}" 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    # Documents open through the shell's "open" verb, as on a normal Windows machine.
    "${reg[@]}" 'HKCR\.txt' /ve /d txtfile /f
    "${reg[@]}" 'HKCR\txtfile\shell\open\command' /ve /d 'notepad.exe "%1"' /f
    wineserver -w
}

{
    flock 9
    if [ ! -f "$WINEPREFIX/.vantrel-ready" ]; then
        rm -rf "$WINEPREFIX"
        echo "Creating the Wine prefix $WINEPREFIX (once)..." >&2
        prefix_setup </dev/null >/dev/null 2>&1 9>&-
        touch "$WINEPREFIX/.vantrel-ready"
    fi
    wineserver -p </dev/null >/dev/null 2>&1 9>&- || true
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
