#!/usr/bin/env bash
# The player's keys, wheel and held mouse button in a real window: access keys
# in upper case, the wheel on the slider, and a press on the slider's channel
# still held when a message opens.
source "$(dirname "$0")/lib.sh"

open_game "$1"
# The hint by its access key in upper case: with Shift, with Caps Lock, with both. With
# no window manager to hand the focus on, the hint takes it, and gives it back when it closes.
for keys in "alt+shift+t" "Caps_Lock alt+t" "alt+shift+t"; do
    # shellcheck disable=SC2086  # one key or two
    xdotool key $keys
    hint=$(wait_for_window kippfeld4)
    eventually 10 "the hint opened by $keys takes the keys" keys_go_to "$hint"
    xdotool key Escape
    eventually 10 "Esc closes the hint opened by $keys" window_gone kippfeld4
    eventually 10 "the game has the keys again" keys_go_to "$game_window"
done
xdotool key Caps_Lock
pass "Alt+Shift+T, and Alt+T or Alt+Shift+T with Caps Lock, show the hint; the game has the keys again when it closes"

xdotool key alt+shift+s
eventually 20 "Alt+Shift+S shuffles the first game" board_shows "$game_window" 50 "${first_shuffle[@]}"
pass "Alt+Shift+S starts a game"

# Left on the focused "&Start" takes the focus to the slider while it is down, and goes up
# there: the game stays. The press on the corner after it shows what the board was then.
xdotool key Left
click "$game_window" 25 25
eventually 10 "the corner press turns the corner of the shuffled board" board_shows "$game_window" 50 \
    RYYRYYYY RYRRRYRY "${first_shuffle[@]:2}"
pass "an arrow key that moves the focus from a button to the slider leaves the game as it is"

# The wheel on the slider: up towards 6 at the top, down towards 20, two positions a notch.
slider_x=432 slider_y=212
xdotool mousemove --window "$game_window" $slider_x $slider_y click 4
eventually 10 "a notch up from 8 gives 6" size_is "$game_window" 6
xdotool click 5 click 5
eventually 10 "two notches down from 6 give 10" size_is "$game_window" 10
xdotool click 4 click 4
eventually 10 "two notches up from 10 give 6" size_is "$game_window" 6
click "$game_window" 33 33
eventually 10 "a press turns the corner block" shows "$game_window" 33,33=R
xdotool mousemove --window "$game_window" $slider_x $slider_y click 4
eventually 10 "a notch up at 6, which cannot move, still resets the board" shows "$game_window" 33,33=Y 99,99=Y
pass "the wheel moves the slider the way it turns, and every notch resets the board"

# Hold the button on the channel near the bottom, and open the hint while it is held.
xdotool mousemove --window "$game_window" $slider_x 370 mousedown 1 key alt+t
hint=$(wait_for_window kippfeld4)
eventually 10 "the board has a size while the hint is open" board_size "$game_window" >"$work/open"
open_size=$(cat "$work/open")
((open_size < 20)) || fail "the slider had paged to the end before the hint opened"
sleep 1.5  # long enough for a press still held to page on to the end
size_is "$game_window" "$open_size" 2>"$work/why" || fail "under the open hint the slider paged on: $(cat "$work/why")"
xdotool windowfocus --sync "$hint" key Return
eventually 10 "Enter closes the hint" window_gone kippfeld4
xdotool mouseup 1
sleep 0.7  # long enough for a release that still counted to page on
size_is "$game_window" "$open_size" 2>"$work/why" || fail "after the hint the slider moved: $(cat "$work/why")"
pass "a message ends a held press on the slider's channel: the size stays at $open_size"

xdotool windowfocus --sync "$game_window" key alt+shift+e
expect_clean_exit
pass "Alt+Shift+E ends the game"
