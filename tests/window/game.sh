#!/usr/bin/env bash
# Playing with real mouse and keys: the first shuffle solved by clicks, the
# congratulation, a double click, and "&Ende" while shuffles still run.
source "$(dirname "$0")/lib.sh"

start_xvfb 1280x1024
start_session_bus
start_game "$1"
shot="$work/shot"

# expect_board ROWS...: each cell's centre in the colour its letter gives.
expect_board() {
    local j=0 row i
    shoot "$game_window" "$shot"
    for row in "$@"; do
        for ((i = 0; i < ${#row}; ++i)); do
            expect_colour "$shot" $((i * 50 + 25)) $((j * 50 + 25)) "${row:i:1}" "cell ($((i + 1)), $((j + 1)))"
        done
        j=$((j + 1))
    done
}

# "&Start", and at once "&Tip": the hint holds the shuffle until it is closed.
xdotool windowfocus --sync "$game_window"
xdotool mousemove --window "$game_window" 36 420 click 1 key alt+t
hint=$(wait_for_window kippfeld4)
sleep 0.3
held="$work/held"
shoot "$game_window" "$held"
sleep 0.7
shoot "$game_window" "$shot"
cmp -s "$held" "$shot" || fail "the shuffle went on while the hint was open"
[[ "$(colour "$held" 75 25)$(colour "$held" 75 75)" == RR ]] && fail "the shuffle had finished before the hint"
pass "the hint holds the shuffle"
xdotool windowfocus --sync "$hint"
xdotool key Escape
sleep 1.5
window_gone kippfeld4 || fail "Esc did not close the hint"
expect_board YRYRYYYY YRRRRYRY YYYYRRYR RYYRRYRY RRYYYRRR RYRRRYYR RYYYYRRY RRRRYYYR
pass "the first shuffle leaves the board it always leaves"

moves="1,1 7,2 3,6 3,2 3,4 1,4 1,7 1,3 8,3 7,3 6,7 6,3 2,3 4,2 7,3 4,2 7,3 7,8 4,8 7,1 2,2 5,1 5,1 7,6"
for move in $moves; do
    click "$game_window" $(( (${move%,*} - 1) * 50 + 25 )) $(( (${move#*,} - 1) * 50 + 25 ))
done
box=$(wait_for_window kippfeld4)
read -r x y w h < <(geometry "$box")
(( ${x} + ${w} / 2 - 640 <= 2 && 640 - ${x} - ${w} / 2 <= 2 && ${y} + ${h} / 2 - 512 <= 2 && 512 - ${y} - ${h} / 2 <= 2 )) ||
    fail "the congratulation stands at $x $y, $w × $h, not at the screen's centre"
pass "solving it by clicks shows the congratulation, centred on the screen"

click "$game_window" 125 125  # the main window takes no input while the message is open
sleep 0.3
xdotool windowfocus --sync "$box"
xdotool key Return
for _ in $(seq 50); do window_gone kippfeld4 && break; sleep 0.1; done
window_gone kippfeld4 || fail "Enter did not close the congratulation"
expect_board YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY
pass "Enter closes it; the press made meanwhile did nothing"

# A double click is two moves: with one more click the block stands flipped.
click "$game_window" 175 175 1 2
sleep 0.3
click "$game_window" 175 175
sleep 0.3
expect_board YYYYYYYY YYYYYYYY YYRRRYYY YYRRRYYY YYRRRYYY YYYYYYYY YYYYYYYY YYYYYYYY
pass "a double click counts as two moves"

# "&Ende" while a shuffle runs, then more "&Start"s nested in it: the window stays in use.
xdotool windowfocus --sync "$game_window"
xdotool mousemove --window "$game_window" 36 420 click 1 key alt+e alt+s alt+s alt+s alt+s alt+s alt+s alt+s alt+s
sleep 1
window_gone Kippfeld && fail "the window closed before the running shuffles finished"
pass "after Alt+E the window stays while the shuffles run"
expect_clean_exit
pass "once they have finished, the game ends with exit code 0"
