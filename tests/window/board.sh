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
icons=$(xprop -id "$game_window" _NET_WM_ICON | grep -oE 'Icon \([0-9]+ x [0-9]+\)' | tr '\n' ' ' || true)
[[ "$icons" == *"Icon (16 x 16)"* && "$icons" == *"Icon (32 x 32)"* && "$icons" == *"Icon (64 x 64)"* ]] ||
    fail "the window's icons are '$icons', not 16, 32 and 64 pixels"
pass "the window shows the program's icon: $icons"
shot="$work/shot"
shoot "$game_window" "$shot"
for i in 0 1 2 3 4 5 6 7; do
    for j in 0 7; do
        expect_colour "$shot" $((i * 50 + 25)) $((j * 50 + 25)) Y "cell ($((i + 1)), $((j + 1)))"
    done
done
expect_colour "$shot" 47 10 B "the first cell's outline"
expect_colour "$shot" 48 10 W "the gap after the first cell"
expect_colour "$shot" 50 10 B "the second cell's outline"
expect_colour "$shot" 398 10 W "the white strip right of the board"
expect_colour "$shot" 399 10 B "the image's frame"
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
