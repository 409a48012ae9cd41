#!/usr/bin/env bash
# A held "&Start" key and a window shrunk below the board, in a real X server.
source "$(dirname "$0")/lib.sh"

open_game "$1"
shot="$work/shot"
previous="$work/previous"

# wait_until_still: returns once the window shows the same pixels for a second.
wait_until_still() {
    shoot "$game_window" "$previous"
    for _ in $(seq 120); do
        sleep 1
        shoot "$game_window" "$shot"
        cmp -s "$previous" "$shot" && return 0
        cp "$shot" "$previous"
        cp "$shot.width" "$previous.width"
    done
    fail "the board never came to rest"
}

# "s" 200 times a second for 3 s, the focus on "&Start".
xdotool windowfocus --sync "$game_window"
xdotool key --delay 5 --repeat 600 s
game_died && fail "the game died under the held key"
wait_until_still
game_died && fail "the game died while its shuffles ran out"
pass "600 starts in 3 s: the game stays up and every shuffle finishes"

# It answers input again: a press on the corner cell turns its block.
other() { [[ "$1" == Y ]] && echo R || echo Y; }
corner=$(colour "$shot" 25 25) inner=$(colour "$shot" 75 75)
[[ "$corner$inner" =~ ^[YR][YR]$ ]] || fail "after the storm the corner shows $corner and $inner"
click "$game_window" 25 25
eventually 10 "a press after the storm turns the corner block" \
    shows "$game_window" "25,25=$(other "$corner")" "75,75=$(other "$inner")"
pass "afterwards a press on the board makes its move"

# Shrink the image to 5 × 5 pixels, take the slider down one (cell side 0), press on the board.
xdotool windowsize --sync "$game_window" 70 46
xdotool windowfocus --sync "$game_window"
xdotool key Tab Tab Tab Tab Down
click "$game_window" 2 2
click "$game_window" 4 1 3
xdotool windowsize --sync "$game_window" 465 441
xdotool key Up
eventually 10 "the next full draw gives an all-yellow 8 × 8 board" \
    shows "$game_window" 25,25=Y 47,10=B 48,10=W 125,125=Y 375,375=Y
click "$game_window" 125 125
eventually 10 "a press on the redrawn board turns its block" shows "$game_window" 125,125=R 75,75=R 175,175=R 225,225=Y
pass "a tiny window survives presses, and the board works again after the next full draw"

xdotool key alt+e
expect_clean_exit
pass "the game ends with exit code 0"
