#!/usr/bin/env bash
# A held "&Start" key and a window shrunk below the board, in a real X server.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024
start_session_bus
start_game "$1"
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
kill -0 "$game_pid" 2>/dev/null || fail "the game died under the held key"
wait_until_still
kill -0 "$game_pid" 2>/dev/null || fail "the game died while its shuffles ran out"
pass "600 starts in 3 s: the game stays up and every shuffle finishes"

# It answers input again: a press on the corner cell turns its block.
before=$(colour "$shot" 25 25)$(colour "$shot" 75 75)
click "$game_window" 25 25
sleep 0.5
shoot "$game_window" "$shot"
after=$(colour "$shot" 25 25)$(colour "$shot" 75 75)
[[ "$before" =~ ^[YR][YR]$ && "$after" =~ ^[YR][YR]$ && "${before:0:1}" != "${after:0:1}" && "${before:1:1}" != "${after:1:1}" ]] ||
    fail "a press after the storm turned $before into $after"
pass "afterwards a press on the board makes its move"

# Shrink the image to 5 × 5 pixels, take the slider down one (cell side 0), press on the board.
xdotool windowsize --sync "$game_window" 70 46
xdotool windowfocus --sync "$game_window"
xdotool key Tab Tab Tab Tab Down
sleep 0.3
click "$game_window" 2 2
click "$game_window" 4 1 3
sleep 0.3
kill -0 "$game_pid" 2>/dev/null || fail "a press with cells of no size crashed the game"
xdotool windowsize --sync "$game_window" 465 441
xdotool key Up
sleep 0.5
shoot "$game_window" "$shot"
expect_colour "$shot" 125 125 Y "the redrawn board"
click "$game_window" 125 125
sleep 0.3
shoot "$game_window" "$shot"
expect_colour "$shot" 125 125 R "the cell pressed on the redrawn board"
expect_colour "$shot" 75 75 R "its neighbour"
pass "a tiny window survives presses, and the board works again after the next full draw"

xdotool key alt+e
expect_clean_exit
pass "the game ends with exit code 0"
