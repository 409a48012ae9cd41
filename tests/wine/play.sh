#!/usr/bin/env bash
# The Windows game played under Wine as a player plays it, in real windows on
# an X server with Openbox (the X11 desktop of tests/window/desktops/): the
# zip unpacked into a folder whose path has spaces and umlauts, and started
# from there. A short game around the hint with the real mouse and keys, the
# counters read off the screen as the game draws them there (read_counters,
# built for Windows); while the hint is open, its owner, the game, is
# disabled, and a click on the game, or the game's activation, brings the
# hint forward with the keyboard; Return and Esc close it, and the keys go
# back to the game. Set maximised from outside, and full screen where Wine
# tells it (not Wine 8), the game goes back to its size. The board is read at
# 96 and at 144 pixels an inch (100 and 150 %): every cell's inside as wide as
# the game draws it at that scale.
#   play.sh OUT      OUT: the folder dev/cross-build windows-x64 builds in (build-windows/)
source "$(dirname "$0")/../window/lib.sh"
source "$(dirname "$0")/../window/desktops/x11.sh" openbox
source "$(dirname "$0")/../window/on_desktop.sh"
source "$(dirname "$0")/lib.sh"
here=$(dirname "$(realpath "$0")")
out=$(realpath "$1")
zip="$out/kippfeld-$(dpkg-parsechangelog -l "$here/../../debian/changelog" -S Version)-windows-x64.zip"
reader="$out/build/tests/read_counters.exe" runtime="$out/runtime"
hint=kippfeld4

# The counters as the game's own drawing on Qt's windows platform shows them:
# its faces and colours are Windows' (DirectWrite, the system's button face),
# which the reader's drawing on Linux matches only within its tolerance. A
# Windows program ends its lines with CR LF.
read_counters() {
    local picture
    picture=$(realpath "$1")
    "$here/run" "$runtime" "$reader" "Z:${picture//\//\\}" "$2" "$3" | tr -d '\r'
}

# The game's cells at DPI pixels an inch, as it draws them: 50 logical pixels
# apart, each an outline a logical pixel wide on whole device pixels round an
# inside, with a gap of 2 logical pixels to the next.
cell_at() { echo $((50 * $1 / 96)); }
board_as_drawn() {
    awk -v dpi="$1" 'BEGIN {s = dpi / 96; line = int(s + 0.5); gap = int(2 * s + 0.5)
        printf "outlines %d insides %d gaps %d", line, 50 * s - 2 * line - gap, gap}'
}
# board_drawn DPI ROW: whether the game's client area on the screen shows the
# board of 8 at its corner as the game draws it at DPI, with ROW as its first
# row and first column.
board_drawn() {
    local x y w h grid line
    read -r x y w h < <(geometry "$(x11_window Kippfeld)")
    desktop_screenshot "$work/screen.png" || return 1
    grid=$(/usr/bin/python3 "$here/../window/board_grid.py" "$work/screen.png[${w}x$h+$x+$y]" 8) || return 1
    line=$(board_as_drawn "$1" | cut -d' ' -f2)
    [[ $grid == "board $line $line"$'\n'"across $(board_as_drawn "$1") cells $2"$'\n'"down $(board_as_drawn "$1") cells $2" ]] ||
        { echo "the screen shows the $(tr '\n' ';' <<<"$grid") not the board at $1 dpi" >&2; return 1; }
}
# press_cell DPI COLUMN ROW: a click on a cell of the board of 8, below and
# right of the lines the board is read along, which Xvfb draws the pointer over.
press_cell() {
    desktop_click $((board_x + ((($2 - 1) * 50 + 37) * $1 / 96))) $((board_y + ((($3 - 1) * 50 + 37) * $1 / 96)))
}
# closable TITLE yes|no: whether the window manager is told it may close the
# window: Wine tells it of a disabled window, as Windows disables a dialog's
# owner, that it takes no close and no minimise (its Motif hints' functions).
closable() {
    local functions
    functions=$(xprop -id "$(x11_window "$1")" _MOTIF_WM_HINTS | sed -n 's/^[^=]*= [^,]*, \([^,]*\),.*/\1/p')
    [[ $(((functions & 0x20) ? 1 : 0)) == $([[ $2 == yes ]] && echo 1 || echo 0) ]] ||
        { echo "$1 has the Motif functions $functions" >&2; return 1; }
}
# left STATE: whether the game is no longer in the window manager's state
# (_NET_WM_STATE_STATE), once desktop_recorded has seen it there.
left() {
    ! xprop -id "$(x11_window Kippfeld)" _NET_WM_STATE | grep -q "_NET_WM_STATE_$1" ||
        { echo "the game is still in $1" >&2; return 1; }
}
give_away() {
    desktop_activate "$other_program"
    eventually 10 "another program takes the keyboard" focused "$other_program"
}

# start_playing: the game started from its folder, its client area moved
# where no other window is, to board_x, board_y: the board's top-left pixel is
# the client area's, and the counters are read from there. Wine asks for
# static gravity: the client area goes where the window is moved.
board_x=60 board_y=50
start_playing() {
    launch_game "$game" wine
    eventually 60 "the game's window has the keyboard" focused Kippfeld
    desktop_move Kippfeld "$board_x" "$board_y"
    moved() {
        [[ "$(geometry "$(x11_window Kippfeld)" | cut -d' ' -f1-2)" == "$board_x $board_y" ]] ||
            { echo "the client area stands at $(geometry "$(x11_window Kippfeld)")" >&2; return 1; }
    }
    eventually 10 "the game moves" moved
}

desktop_start
desktop_move "$other_program" 900 700
start_wine 96
echo "=== the game under $(wine --version)"
folder="$work/Spiele für alle/Kippfeld – Ä Ö Ü ß"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder"
game=$(echo "$folder"/*/kippfeld4.exe)

start_playing
eventually 10 "the counters show what the window's layout gives" screen_shows ". . 0 8"
eventually 10 "the board is drawn as at 96 dpi" board_drawn 96 YYYYYYYY
press_cell 96 1 1
eventually 10 "a press on the corner shows its move and the counters" screen_shows "60 4 1 8" 50 RRYYYYYY RRYYYYYY
pass "the game from a folder named '${folder#"$work/"}' shows its counters, . . 0 8, after a press 60 4 1 8"

desktop_key alt t
eventually 10 "Alt+T opens the hint with the keyboard" focused "$hint"
# A dialog of the game's, no task of its own, whose owner is disabled.
desktop_checks_hint "$hint"
eventually 10 "the game, the hint's owner, is disabled" closable Kippfeld no
eventually 10 "the hint shows on the screen" message_seen "$hint"
press_cell 96 3 3
eventually 10 "a click on the game leaves the hint with the keyboard" focused "$hint"
desktop_key Return
eventually 10 "Return closes the hint" gone "$hint"
eventually 10 "the game is enabled again" closable Kippfeld yes
eventually 10 "the game has the keyboard again" focused Kippfeld
# The press on the game while the hint was open is not a move.
eventually 10 "the game took no input while the hint was open" \
    screen_shows "60 4 1 8" 50 RRYYYYYY RRYYYYYY YYYYYYYY
desktop_key alt t
eventually 10 "Alt+T opens the hint again" focused "$hint"
give_away
press_cell 96 3 3
eventually 10 "a click on the game brings the hint forward with the keyboard" focused "$hint"
give_away
desktop_activate Kippfeld
eventually 10 "the game's activation brings the hint forward with the keyboard" focused "$hint"
desktop_key Escape
eventually 10 "Esc closes the hint" gone "$hint"
# Wine lets the window manager alone hand the keyboard on as a window closes
# (a program's own windows get it from Windows), and Openbox hands it to the
# window that had it before the hint, the other program: the game's
# activation came to the hint. So it is with a bare Qt program's message
# too, under Wine 8 and 10 (README). Where the game gets it, that has changed.
eventually 10 "the keyboard goes where Openbox hands it, the other program" focused "$other_program"
desktop_activate Kippfeld
eventually 10 "the game's activation gives the game the keyboard" focused Kippfeld
pass "a click on the game and its activation bring the hint forward with the keyboard; Return and Esc close it"

presses_and_keys_after_the_hint press_cell 96
pass "after the hint the keys go to the game: the slider's End draws a board of 20"

desktop_record Kippfeld
desktop_maximise Kippfeld
eventually 10 "the game is maximised" desktop_recorded Kippfeld maximised
eventually 10 "the maximised game leaves the state" left MAXIMIZED
eventually 10 "the maximised game goes back to its size" client_area_is 465 441
pass "set maximised from outside, the game goes back to 465 × 441"
# Wine 8 tells a program nothing of the window manager's full screen: it
# makes the window as large as the screen, which Qt takes for a resize, in no
# state of its own, as for a bare Qt window (README). Wine 10 tells it.
desktop_record Kippfeld
desktop_full_screen Kippfeld
eventually 10 "the game is set full screen" desktop_recorded Kippfeld full_screen
if [[ $(wine --version) == wine-8.* ]]; then
    eventually 10 "Wine 8 makes the window as large as the screen" client_area_is 1280 1024
else
    eventually 10 "the game set full screen leaves the state" left FULLSCREEN
    eventually 10 "the game set full screen goes back to its size" client_area_is 465 441
fi
pass "set full screen from outside, the game's client area is $(desktop_client_size Kippfeld | tr ' ' x) under $(wine --version)"
desktop_key alt e
expect_clean_exit

wine_dpi 144
start_playing
# 465 × 441 at 1.5, each side rounded up.
eventually 10 "the window opens at 144 dpi with a client area of 698 × 662" client_area_is 698 662
eventually 10 "the board is drawn as at 144 dpi" board_drawn 144 YYYYYYYY
press_cell 144 1 1
eventually 10 "a press on the corner shows its move and the counters at 144 dpi" \
    screen_shows "60 4 1 8" "$(cell_at 144)" RRYYYYYY RRYYYYYY
eventually 10 "the board is drawn as at 144 dpi after the press" board_drawn 144 RRYYYYYY
desktop_key alt t
eventually 10 "Alt+T opens the hint at 144 dpi" focused "$hint"
eventually 10 "the hint shows on the screen at 144 dpi" message_seen "$hint"
desktop_key Return
eventually 10 "Return closes the hint at 144 dpi" gone "$hint"
eventually 10 "the game has the keyboard again at 144 dpi" focused Kippfeld
desktop_key alt e
expect_clean_exit
pass "at 144 dpi: $(board_as_drawn 144) across and down the board, the counters read, the hint"
