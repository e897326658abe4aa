#!/usr/bin/env bash
# Runs COMMAND with Wine sessions of its own:
#   scripts/wine-session.sh BUILD_DIR COMMAND [ARG...]
#   scripts/wine-session.sh BUILD_DIR --prefix-only     (makes the template and ends: see test.sh)
# - a template prefix, BUILD_DIR/wineprefix, created once and reused, never run in itself;
# - for this run, under BUILD_DIR/desktops, fresh copies of the template, each with its own
#   wineserver and its own virtual X display, so that the windows, focus, input, hot keys and named
#   objects (the "Vantrel" mutex) of one are invisible to the others. They are handed to the tests as
#   ctest resources (BUILD_DIR/desktops/resources.json, named by the test preset):
#   - "desktop" 1..N, one test at a time each: for the tests that show windows or send input;
#   - "server" 1..N, two tests at a time each: for the tests that take no desktop (they start
#     programs, crash and write dumps, but show nothing), spread over servers of their own because
#     one wineserver serves its processes one request at a time.
# N is VANTREL_DESKTOP_COUNT, else half the processors (at least 1, at most 8): a desktop test
# mostly waits for Wine, and one processor in two stays for the tests beside it and for Wine's own
# processes. On two processors that is one desktop, one test at a time on it with one other test
# beside, which is how the suite ran before there were several.
# A plain command (not ctest) runs on desktop 1: WINEPREFIX and DISPLAY are exported for it.
# VANTREL_DISPLAY=host puts desktop 1 on $DISPLAY (and makes it the only one).
# Teardown stops only this run's Wine servers and displays and removes the copies.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR COMMAND [ARG...]" >&2; exit 2; }
# Without its preloader (Debian's Wine has none), Wine reserves its fixed regions only after the
# system has placed the libraries at random: about one start in two thousand then finds the shared
# user data's page taken ("failed to map the shared user data") and ends with code 1 before the
# program runs. Every process of the session inherits a layout without randomisation, where those
# regions are always free.
if [ -z "${VANTREL_FIXED_LAYOUT:-}" ]; then
    export VANTREL_FIXED_LAYOUT=1
    exec setarch "$(uname -m)" --addr-no-randomize "$0" "$@"
fi
build=$(mkdir -p "$1" && cd "$1" && pwd)
shift

export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
template="$build/wineprefix"
session="$build/desktops"

# The template is made once (scripts/wine-prefix.sh), then left alone: its server is stopped before
# it is copied. A session started while another process makes it waits for that one.
make_template() {
    WINEPREFIX="$template" VANTREL_DPI=96 "$(dirname "$0")/wine-prefix.sh" 8>&- || true
    WINEPREFIX="$template" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$template" wineserver -w >/dev/null 2>&1 || true
}
if [ "$1" = --prefix-only ]; then
    make_template
    exit 0
fi

host_display=""
if [ "${VANTREL_DISPLAY:-}" = host ] && [ -n "${DISPLAY:-}" ]; then
    host_display=$DISPLAY
fi
count=${VANTREL_DESKTOP_COUNT:-$(($(nproc) / 2))}
[ "$count" -ge 1 ] || count=1
[ "$count" -le 8 ] || count=8
[ -z "$host_display" ] || count=1

# One session per build folder at a time: the second waits. Nothing started below keeps the lock.
exec 8>"$build/desktops.lock"
if ! flock -n 8; then
    echo "Waiting for the other Wine session in $build to end..." >&2
    flock 8
fi

stop_desktop() { # DIR
    local dir=$1
    if [ -d "$dir/prefix" ]; then
        WINEPREFIX="$dir/prefix" wineserver -k >/dev/null 2>&1 || true
    fi
    if [ -f "$dir/xvfb.pid" ]; then
        local pid
        pid=$(cat "$dir/xvfb.pid")
        if [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ]; then
            kill "$pid" 2>/dev/null || true
            while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
        fi
    fi
}
teardown() {
    for dir in "$session"/*/; do
        [ -d "$dir" ] && stop_desktop "${dir%/}" &
    done
    wait
    rm -rf "$session"
}
# A session that was killed leaves its desktops behind: stop and remove them first.
teardown
trap teardown EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

make_template

# Wine's program images and code-page tables in system32 are only ever replaced by a prefix update,
# never written while programs run: the copies share them (~630 MB each) and copy everything else.
shared_types=(dll exe drv sys nls ocx cpl acm tlb)
copy_prefix() { # TO
    local to=$1 excludes=() names=() type
    for type in "${shared_types[@]}"; do
        excludes+=(--exclude="./drive_c/windows/system32/*.$type")
        names+=(${names[0]+-o} -name "*.$type")
    done
    mkdir -p "$to"
    tar -C "$template" "${excludes[@]}" -cf - . | tar -C "$to" -xf -
    (cd "$template" && find drive_c/windows/system32 -type f \( "${names[@]}" \) -print0 |
        xargs -0 cp -l --parents -t "$to")
}

start_display() { # DIR
    local dir=$1
    if [ "$dir" = "$session/desktop-1" ] && [ -n "$host_display" ]; then
        echo "$host_display" >"$dir/display"
        return
    fi
    Xvfb -displayfd 7 -screen 0 1280x1024x24 -nolisten tcp 7>"$dir/display.fd" >/dev/null 2>&1 8>&- &
    echo $! >"$dir/xvfb.pid"
    for _ in $(seq 100); do
        [ -s "$dir/display.fd" ] && break
        sleep 0.05
    done
    [ -s "$dir/display.fd" ] || { echo "Xvfb did not start for $dir" >&2; return 1; }
    echo ":$(head -n1 "$dir/display.fd")" >"$dir/display"
    rm -f "$dir/display.fd"
}

start_desktop() { # DIR
    local dir=$1
    mkdir -p "$dir"
    copy_prefix "$dir/prefix"
    start_display "$dir"
    export WINEPREFIX="$dir/prefix" DISPLAY
    DISPLAY=$(cat "$dir/display")
    wineserver -p </dev/null >/dev/null 2>&1 8>&- || true
    # Wine's background services start with the first program and inherit its streams: they are
    # started here, with the streams closed, so that no test's output waits for them. A prefix that
    # is still settling on a loaded machine can fail its first program; the desktop is ready once a
    # program has gone through.
    for attempt in 1 2 3 4 5; do
        wine cmd /c exit </dev/null >/dev/null 2>&1 8>&- && return 0
        echo "Wine is not ready yet on $dir (attempt $attempt)" >&2
        sleep 1
    done
    echo "Wine did not start on $dir" >&2
    return 1
}

pids=()
for i in $(seq 1 "$count"); do
    start_desktop "$session/desktop-$i" &
    pids+=($!)
    start_desktop "$session/server-$i" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid"
done

# Each desktop's own process (explorer) starts with the first program that needs the desktop
# window, inherits that program's output streams, and ends about a second after the desktop's last
# program: every test that started it held ctest's pipes, and so its own end, a second longer. A
# console program that waits on its input for the whole session keeps every desktop open, and the
# desktop process is started here with its streams closed. Closing the session's end of the pipe
# (descriptor 9, with the script) ends those programs.
mkfifo "$session/keeper"
pids=()
for dir in "$session"/*/; do
    (
        export WINEPREFIX="$dir/prefix"
        DISPLAY=$(cat "$dir/display")
        export DISPLAY
        wine cmd <"$session/keeper" >/dev/null 2>&1 8>&- &
        wine rundll32 user32.dll,GetDesktopWindow </dev/null >/dev/null 2>&1 8>&-
    ) &
    pids+=($!)
done
exec 9>"$session/keeper"
for pid in "${pids[@]}"; do
    wait "$pid"
done

resources() { # TYPE SLOTS
    local i
    echo "\"$1\": ["
    for i in $(seq 1 "$count"); do
        [ "$i" -eq 1 ] || echo ','
        echo "{\"id\": \"$i\", \"slots\": $2}"
    done
    echo ']'
}
{
    echo '{"version": {"major": 1, "minor": 0}, "local": [{'
    resources desktop 1
    echo ','
    resources server 2
    echo '}]}'
} >"$session/resources.json"

export VANTREL_SESSION="$session"
export WINEPREFIX="$session/desktop-1/prefix"
DISPLAY=$(cat "$session/desktop-1/display")
export DISPLAY
# A plain command gets the screen resolution VANTREL_DPI asks for (default 96), as a test does.
if [ "${VANTREL_DPI:-96}" != 96 ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$VANTREL_DPI" /f \
        </dev/null >/dev/null 2>&1 8>&- 9>&-
    echo "$VANTREL_DPI" >"$session/desktop-1/dpi"
fi

set +e
"$@" 8>&- 9>&-
rc=$?
exit $rc
