# Wine for the tests of the Windows build: a prefix of the test's own, set up
# as Windows is for the game, whose wineserver, with every program it runs,
# ends with the test. Sourced after tests/window/lib.sh.

# start_screen: a home of the test's own and an X server of 1280 × 1024 with
# Openbox, whose frames the windows of Wine's programs get as under a desktop.
start_screen() {
    use_private_home
    start_xvfb 1280x1024
    openbox >"$work/wm.log" 2>&1 &
    started_pids+=($!)
}

# start_wine [DPI]: a new prefix in the test's folder, WINEPREFIX exported,
# its screen at DPI pixels an inch (96 unless given: 100 %).
start_wine() {
    export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    undo_at_exit+=("WINEPREFIX=$(printf %q "$WINEPREFIX") wineserver -k")
    wineboot -i >"$work/wineboot.log" 2>&1
    # A crash ends the program with its exception code, as where no debugger
    # is installed, instead of in Wine's debugger, which Wine starts unless
    # the one named cannot be started.
    wine_setting 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' Debugger REG_SZ no-debugger
    # As on the Windows 10 and 11 the game is for, whose ways of scaling Qt then takes.
    wine_setting 'HKCU\Software\Wine' Version REG_SZ win10
    wine_dpi "${1:-96}"
}

# wine_dpi DPI: the screen at DPI pixels an inch (96, 120, 144, 192: 100 % to
# 200 %), as the display settings set it, for the programs started from now on.
wine_dpi() {
    wine_setting 'HKCU\Control Panel\Desktop' LogPixels REG_DWORD "$1"
    # Read by each program as it starts, once the settings are written down.
    wineserver -w
}

# wine_setting KEY NAME TYPE VALUE: a value in the prefix's registry.
wine_setting() {
    wine reg add "$1" /v "$2" /t "$3" /d "$4" /f >>"$work/wineboot.log" 2>&1
}
