#!/usr/bin/env bash
# The game from its zip as it starts under Wine, on an X server with Openbox:
# a program for the desktop, which opens no console window; at 96 and at 144
# pixels an inch (100 and 150 %) its window's icons, as Wine hands them to
# the window manager (_NET_WM_ICON), are those of its program file, at the
# sizes the scale asks for; and with the folder platforms missing beside it,
# it tells why in a message box before any window of its own, which Return
# answers, and ends with exit code 1.
#   start_up.sh OUT      OUT: the folder dev/cross-build windows-x64 builds in (build-windows/)
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/lib.sh"
here=$(dirname "$(realpath "$0")")
out=$(realpath "$1")
version=$(dpkg-parsechangelog -l "$here/../../debian/changelog" -S Version)
tools="$out/build/tests"

unzip -q "$out/kippfeld-$version-windows-x64.zip" -d "$work/zip"
game="$work/zip/kippfeld-$version/kippfeld4.exe"

# The subsystem the program file's header names: 2 for the desktop, 3 for a console.
subsystem=$(/usr/bin/python3 -c 'import struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack_from("<I", data, 0x3c)[0]
print(struct.unpack_from("<H", data, header + 24 + 68)[0])' "$game")
[[ $subsystem == 2 ]] || fail "kippfeld4.exe is a program of subsystem $subsystem, not one for the desktop (2)"
pass "kippfeld4.exe is a program for the desktop, with no console window"

start_screen

# icons WINDOW: the pictures of the window's _NET_WM_ICON, one a line: width, height, pixels.
icons() {
    xprop -len 100000000 -notype -f _NET_WM_ICON 32c -id "$1" _NET_WM_ICON | /usr/bin/python3 -c 'import re, sys
words = [int(word) for word in re.findall(r"\d+", sys.stdin.read().partition("=")[2])]
while words:
    width, height = words[:2]
    print(" ".join(map(str, words[:2 + width * height])))
    words = words[2 + width * height:]'
}
# icons_are WINDOW SIDE...: whether the window's icons are the program's at those sides.
icons_are() {
    local side
    icons "$1" | sort >"$work/icons.shown"
    for side in "${@:2}"; do
        "$here/run" "$out/runtime" "$tools/resource_icon.exe" "$game" "$side" | tr -d '\r'
    done | sort >"$work/icons.expected"
    cmp -s "$work/icons.shown" "$work/icons.expected" ||
        { echo "the window's icons are $(cut -d' ' -f1-2 "$work/icons.shown" | tr '\n' ';')" >&2; return 1; }
}

# Windows' icon sizes at a scale: the large 32 pixels at 100 %, the small 16.
for dpi in 96 144; do
    start_wine "$dpi"
    launch_game "$game" wine
    window=$(wait_for_window Kippfeld)
    large=$((32 * dpi / 96)) small=$((16 * dpi / 96))
    eventually 30 "the window shows the program's icons of $large and $small pixels at $dpi dpi" \
        icons_are "$window" "$large" "$small"
    eventually 10 "the game has the keyboard" keys_go_to "$window"
    xdotool key alt+e
    expect_clean_exit
    pass "at $dpi dpi the window's icons are the program file's, at ${large}x$large and ${small}x$small"
done

# Without Qt's platforms it opens no window of its own. Qt's windows
# platform, in a program for the desktop, says so itself first, in a box of
# its own, in English; then the game's tells which platform is missing where,
# and what to do.
# texts_of TITLE: what the visible window of that title, and its controls, say (window_texts).
texts_of() {
    "$here/run" "$out/runtime" "$tools/window_texts.exe" "$1" | tr -d '\r'
}
# answer BOX: Return on the message box, once it has the keyboard, and the box is gone.
answer() {
    eventually 10 "the message box has the keyboard" keys_go_to "$1"
    xdotool key Return
    eventually 10 "Return closes the message box" unmapped "$1"
}
unmapped() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}
rm -r "$(dirname "$game")/platforms"
launch_game "$game" wine
box=$(wait_for_window kippfeld4)
said=$(texts_of kippfeld4)
grep -qx 'This application failed to start because no Qt platform plugin could be initialized\..*' <<<"$said" ||
    fail "the first message box is not Qt's: $said"
answer "$box"
box=$(wait_for_window kippfeld4)
said=$(texts_of kippfeld4)
expected="kippfeld4
OK
Kann kein Fenster öffnen: die Qt-Plattform „windows“ fehlt im Ordner platforms neben dem Programm.\\n\\nEntpacke das ganze Archiv und starte das Programm im entpackten Ordner."
[[ $(sort <<<"$said") == "$(sort <<<"$expected")" ]] || fail "the game's message box says: $said"
answer "$box"
eventually 10 "the program ends once its message is answered" game_died
[[ $(cat "$work/exit") == 1 ]] || fail "the program ended with exit code $(cat "$work/exit"), not 1"
pass "without its platforms the program says why in a message box after Qt's, answered with Return, and ends with exit code 1"
