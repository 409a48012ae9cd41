#!/usr/bin/env bash
# Playing with real mouse and keys: the first shuffle solved by clicks, the
# congratulation, a double click, and "&Ende" while shuffles still run.
source "$(dirname "$0")/lib.sh"

open_game "$1"
shot="$work/shot"

# "&Start", and at once "&Tip": the hint holds the shuffle until it is closed.
xdotool mousemove --window "$game_window" 36 420 click 1 key alt+t
hint=$(wait_for_window kippfeld4)
read -r game_x game_y _ < <(geometry "$game_window")
read -r hint_x hint_y hint_width hint_height < <(geometry "$hint")
hint_area="$((hint_x - game_x)),$((hint_y - game_y)) $((hint_x - game_x + hint_width - 1)),$((hint_y - game_y + hint_height - 1))"
# in_view SHOT: what a shuffle step changes, the counters in SHOT.counters and
# the board in SHOT.board. Where the hint covers the board, X gives no defined
# pixels of the game's window; its buttons change as the hint takes the keys.
in_view() {
    shoot "$game_window" "$1"
    /usr/bin/convert "xwd:$1.xwd" "$1.png"
    read_counters "$1.png" 0 0 >"$1.counters"
    /usr/bin/convert "$1.png" -crop 400x400+0+0 +repage -fill black -draw "rectangle $hint_area" "$1.board.png"
    to_raw "$1.board.png" "$1.board"
}
held="$work/held"
in_view "$held"
sleep 0.7  # long enough for the rest of the shuffle, had it gone on
in_view "$shot"
cmp -s "$held.counters" "$shot.counters" && cmp -s "$held.board" "$shot.board" ||
    fail "the shuffle went on while the hint was open: the counters read $(cat "$held.counters"), then $(cat "$shot.counters")"
# Held before its last step, the board differs from the final one in some cell the hint leaves in view.
held_rows=($(board_rows "$held.board" 50 8))
unfinished=false
for ((j = 0; j < 8; ++j)); do
    for ((i = 0; i < 8; ++i)); do
        cell=${held_rows[j]:i:1}
        [[ "$cell" =~ [YR] && "$cell" != "${first_shuffle[j]:i:1}" ]] && unfinished=true
    done
done
$unfinished || fail "the shuffle had finished before the hint: the board held is ${held_rows[*]}"
pass "the hint holds the shuffle"
xdotool windowfocus --sync "$hint"
xdotool key Escape
eventually 10 "Esc closes the hint" window_gone kippfeld4
eventually 10 "the first shuffle leaves the board it always leaves" board_shows "$game_window" 50 "${first_shuffle[@]}"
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
xdotool windowfocus --sync "$box"
xdotool key Return
eventually 10 "Enter closes the congratulation" window_gone kippfeld4
eventually 10 "the board stays solved" board_shows "$game_window" 50 \
    YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY YYYYYYYY
pass "Enter closes it; the press made meanwhile did nothing"

# A double click is two moves: with one more click the block stands flipped.
click "$game_window" 175 175 1 2
click "$game_window" 175 175
eventually 10 "a double click and a click flip the block once" board_shows "$game_window" 50 \
    YYYYYYYY YYYYYYYY YYRRRYYY YYRRRYYY YYRRRYYY YYYYYYYY YYYYYYYY YYYYYYYY
pass "a double click counts as two moves"

# "&Ende" while a shuffle runs, then more "&Start"s nested in it: the window stays in use.
xdotool windowfocus --sync "$game_window"
xdotool mousemove --window "$game_window" 36 420 click 1 key alt+e alt+s alt+s alt+s alt+s alt+s alt+s alt+s alt+s
sleep 1  # the nine shuffles take at least 9 × 24 ticks of 1/64 s
window_gone Kippfeld && fail "the window closed before the running shuffles finished"
pass "after Alt+E the window stays while the shuffles run"
expect_clean_exit
pass "once they have finished, the game ends with exit code 0"
