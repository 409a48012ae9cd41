#!/usr/bin/env bash
# The window's first placement, its all-yellow 8 × 8 board and a slider key, seen on a real screen.
source "$(dirname "$0")/lib.sh"
program=$1

# placement WIDTHxHEIGHT EXPECTED_X EXPECTED_Y
placement() {
    start_xvfb "$1"
    start_session_bus
    start_game "$program"
    read -r x y w h < <(geometry "$game_window")
    [[ "$x $y $w $h" == "$2 $3 465 441" ]] || fail "on a $1 screen the window is at $x $y, $w × $h"
    pass "on a $1 screen the window opens at ($2, $3), 465 × 441"
}

placement 1280x1024 403 278
xprop -id "$game_window" -notype -f _NET_WM_ICON 32c '=$0+\n' _NET_WM_ICON >"$work/icon"
icons=("$(dirname "$0")"/../../data/icons/kippfeld-{16,32,64}.png)
/usr/bin/python3 "$(dirname "$0")/icon_pixels.py" "$work/icon" "${icons[@]}" >"$work/why" ||
    fail "the window's icon: $(cat "$work/why")"
pass "the window shows the program's icon, its pictures of 16, 32 and 64 pixels pixel for pixel"
# Qt loads no Wayland library on X11; nor does the game, whose window is mapped by now.
! grep -q libwayland-client "/proc/$(cat "$work/pid")/maps" || fail "on X11 the game has loaded libwayland-client"
pass "on X11 the game loads no Wayland library"
# Once the window shows anything of the board, it shows all of it, as drawn before the window was.
eventually 10 "the window shows the board" shows "$game_window" 47,10=B
eventually 10 "an all-yellow 8 × 8 board of 50-pixel cells" board_shows "$game_window" 50 \
    YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY
shows "$game_window" 47,10=B 48,10=W 50,10=B 398,10=W 399,10=B 2>"$work/why" ||
    fail "the board's outlines, gaps and frame: $(cat "$work/why")"
pass "an all-yellow 8 × 8 board of 50-pixel cells"

# Tab from "&Start" over "&Ende", "&Tip" and "(c)" to the slider, then End.
xdotool windowfocus --sync "$game_window"
xdotool key Tab Tab Tab Tab End
eventually 10 "End on the slider draws a 20 × 20 board" shows "$game_window" \
    10,10=Y 17,10=B 18,10=W 20,10=B 390,390=Y 398,390=W
pass "End on the focused slider draws an all-yellow 20 × 20 board"

xdotool key alt+e
expect_clean_exit
pass "Alt+E ends the game with exit code 0"

placement 320x240 0 0
