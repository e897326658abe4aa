#!/usr/bin/env bash
# Runs one Windows program in the current Wine session (see wine-session.sh); CMake uses it as the
# emulator for every Windows test.
set -u
: "${WINEPREFIX:?run inside scripts/wine-session.sh}"
# The first Wine process of a prefix starts its background services, which inherit that process's
# output streams; ctest would wait for those streams forever. So the server and the services are
# started here with their streams closed, once, under a lock, before the real program runs.
{
    flock 9
    if wineserver -p </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
    fi
} 9>"$WINEPREFIX.lock"
exec wine "$@"
