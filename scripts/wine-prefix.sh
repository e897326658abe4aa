#!/usr/bin/env bash
# Makes the Wine prefix $WINEPREFIX ready for Vantrel and starts its server:
#   scripts/wine-prefix.sh
# The prefix is created once and reused; VANTREL_DPI (default 96) is the screen resolution it gets
# when it is created, as a Windows user sets it.
# Used by wine-session.sh for its run and by wine-exec.sh for a test that runs in a prefix of its own.
set -u
: "${WINEPREFIX:?no Wine prefix given}"

prefix_setup() {
    wineboot -i
    local reg=(wine reg add)
    # Without a window manager, Wine's managed windows make every hide and tray removal take ~2 s.
    "${reg[@]}" 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
    # A crash must end the process as Windows does under SEM_NOGPFAULTERRORBOX, not hang in a dialog.
    "${reg[@]}" 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
    # Documents open through the shell's "open" verb, as on a normal Windows machine.
    "${reg[@]}" 'HKCR\.txt' /ve /d txtfile /f
    "${reg[@]}" 'HKCR\txtfile\shell\open\command' /ve /d 'notepad.exe "%1"' /f
    if [ "${VANTREL_DPI:-96}" != 96 ]; then
        "${reg[@]}" 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$VANTREL_DPI" /f
    fi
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
    # Wine's own stand-ins for the Windows core fonts (Debian's fonts-wine): Marlett draws the
    # caption buttons, Tahoma is the system dialog font "MS Shell Dlg". Debian's Wine 8 looks for
    # them under a path it cannot open ("<data dir>\../fonts"), so without a copy in the Windows
    # Fonts folder the caption buttons show the letters "0 1 r" and dialogs get a wider face.
    cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null
    # The first Wine process of a prefix starts its background services, which inherit that
    # process's output streams (ctest would wait for them forever): server and services are started
    # here with their streams closed.
    if wineserver -p </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
    fi
} 9>"$WINEPREFIX.lock"
exit 0
