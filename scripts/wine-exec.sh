#!/usr/bin/env bash
# Runs one Windows program in the current Wine session (see wine-session.sh); CMake uses it as the
# emulator for every Windows test. ctest names what a test was given: CTEST_RESOURCE_GROUP_0 is
# "desktop" or "server", and CTEST_RESOURCE_GROUP_0_DESKTOP (or _SERVER) is "id:3,slots:1". A
# program run outside a test (the listing of a test program's cases) runs on server 1.
set -u
: "${VANTREL_SESSION:?run inside scripts/wine-session.sh}"
kind=${CTEST_RESOURCE_GROUP_0:-server}
given=CTEST_RESOURCE_GROUP_0_${kind^^}
id=1
if [[ ${!given:-} =~ ^id:([0-9]+) ]]; then
    id=${BASH_REMATCH[1]}
fi
place="$VANTREL_SESSION/$kind-$id"
export WINEPREFIX="$place/prefix"
DISPLAY=$(cat "$place/display") || exit 1
export DISPLAY
# Wine reads the screen resolution from the prefix as each process starts: the place takes the one
# the test is made for (VANTREL_DPI, default 96) before it starts.
dpi=${VANTREL_DPI:-96}
if [ "$(cat "$place/dpi" 2>/dev/null || echo 96)" != "$dpi" ]; then
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        </dev/null >/dev/null 2>&1 || exit 1
    echo "$dpi" >"$place/dpi"
fi
# Each place works in a folder of its own: programs write their Log folder into the current one,
# and the window handles in those records repeat from one Wine server to the next.
mkdir -p "$place/work" && cd "$place/work" || exit 1
exec wine "$@"
