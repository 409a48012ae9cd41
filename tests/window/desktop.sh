#!/usr/bin/env bash
# A short game around a message, played on one desktop with the desktop's own
# means of input and of looking at the screen: the counters are read off the
# screen before and after the message; while it is open a click on the game,
# the game's activation, a request to close the game and minimising the game
# leave the message waiting, with the keyboard; once it is closed the keys go
# to the game at once, twenty messages in a row open and close by their keys,
# and a close request during a shuffle ends the game once the shuffle is done.
#   desktop.sh DESKTOP VARIANT PROGRAM
# DESKTOP is an adapter in desktops/, which defines these functions:
#   desktop_start             the desktop's session, ready for the game
#   desktop_launch PROGRAM    the game started as the desktop starts programs
#   desktop_key KEY...        a chord of keys, by xdotool's names: alt t
#   desktop_click X Y         a left click at a point of the screen
#   desktop_screenshot FILE   the screen as the player sees it, as PNG
#   desktop_window TITLE      "x y width height minimised focused" of the window's frame
#   desktop_client_size TITLE "width height" of the window's client area, with
#                             the board's top-left corner at board_x, board_y
#   desktop_work_area         "x y width height" of the area windows are placed in
#   desktop_move TITLE X Y    the window's frame moved there
#   desktop_close TITLE       the request its title bar's close box makes
#   desktop_minimise TITLE    as its title bar's minimise button does
#   desktop_minimisable TITLE whether the desktop lets the window be minimised on its own
#   desktop_activate TITLE    as a task bar brings it back
#   desktop_maximise TITLE    as its title bar's maximise button does
#   desktop_shade TITLE       rolls the window up to its title bar
#   desktop_shaded TITLE      whether the window is rolled up now (where it offers shade)
#   desktop_record TITLE      records from now on the states the window is put in
#   desktop_recorded TITLE STATE  whether it was put in STATE since: minimised,
#                             maximised or shaded, as far as the desktop offers them
#   desktop_checks_hint TITLE what only this desktop tells of the open message (if defined)
#   desktop_native_children TITLE  the window's native child windows (if defined)
# and these variables:
#   offers       what of close, minimise, maximise, move and shade the desktop offers
#   other_program the title of another program's window the desktop shows, if any
#   hint_stands  where the message stands: work_area (centred on it),
#                over_game (centred across the game) or anywhere
#   states_read_after_change  true where desktop_recorded reads a state off the
#                window once it has changed, not from what the desktop tells as it changes it
source "$(dirname "$0")/lib.sh"
desktop=$1 variant=$2 program=$3
# shellcheck source=/dev/null
source "$(dirname "$0")/desktops/$desktop.sh" "$variant"
source "$(dirname "$0")/on_desktop.sh"
name="$desktop $variant"
hint=$(basename "$program")
offers() { [[ " ${offers[*]} " == *" $1 "* ]]; }

# press_cell COLUMN ROW: a click on a cell of the 8 × 8 board, below and right
# of the centre the checks read: Weston draws the pointer into the screen, and
# its arrow hangs below and right of the point clicked.
press_cell() {
    desktop_click $((board_x + ($1 - 1) * 50 + 37)) $((board_y + ($2 - 1) * 50 + 37))
}
# centred OUTER INNER [PIXELS]: whether the frame INNER ("x y width height")
# stands centred across OUTER, to a pixel or as many as given, and from top to bottom inside it.
centred() {
    local x y w h ox oy ow oh slack=$((2 * ${3:-1}))
    read -r x y w h <<<"$2"
    read -r ox oy ow oh <<<"$1"
    ((2 * x + w - 2 * ox - ow <= slack && 2 * ox + ow - 2 * x - w <= slack && y >= oy && y + h <= oy + oh)) ||
        { echo "$w × $h at ($x, $y) is not centred across $ow × $oh at ($ox, $oy)" >&2; return 1; }
}
# centred_on OUTER INNER: centred across OUTER and from top to bottom too, to a pixel.
centred_on() {
    local x y w h ox oy ow oh
    read -r x y w h <<<"$2"
    read -r ox oy ow oh <<<"$1"
    centred "$1" "$2" && ((2 * y + h - 2 * oy - oh <= 2 && 2 * oy + oh - 2 * y - h <= 2)) ||
        { echo "$w × $h at ($x, $y) is not centred on $ow × $oh at ($ox, $oy)" >&2; return 1; }
}
# put_in TITLE STATE WHAT: the window put in STATE (maximised, shaded) as its
# title bar's button does (desktop_maximise, desktop_shade), and seen in it,
# or fails with WHAT. The game answers such a state at once (it takes a
# maximised window back, rolls a message down where it keeps the keys),
# faster than a state can be read off a window after its change: where the
# desktop's record reads it so, the game is held still meanwhile, and lets
# the state be seen first.
put_in() {
    local hold=${states_read_after_change:-false}
    desktop_record "$1"
    if [[ $hold == true ]]; then kill -STOP "$(cat "$work/pid")"; fi
    "desktop_${2%d}" "$1"
    eventually 10 "$3" desktop_recorded "$1" "$2"
    if [[ $hold == true ]]; then kill -CONT "$(cat "$work/pid")"; fi
}

desktop_start
desktop_launch "$program"
eventually 30 "the game's window has the keyboard" focused Kippfeld
if offers move; then
    # Away from the screen's centre, so that a message over the game is not
    # there by chance; and the other program where the game and its message are not.
    moved() { [[ "$(frame "$1" | cut -d' ' -f1-2)" == "$2 $3" ]] || { frame "$1" >&2; return 1; }; }
    desktop_move Kippfeld 60 50
    eventually 10 "the game moves" moved Kippfeld 60 50
    if [[ -n "${other_program:-}" ]]; then
        desktop_move "$other_program" 900 700
        eventually 10 "the other program moves" moved "$other_program" 900 700
    fi
fi
# The board's top-left pixel is the client area's: the counters are read from there.
find_board() {
    desktop_screenshot "$work/screen.png" && /usr/bin/python3 "$(dirname "$0")/find_board.py" "$work/screen.png"
}
eventually 30 "the board is on the screen" find_board >"$work/board"
read -r board_x board_y <"$work/board"
# The window's first size, as the desktop has it: the client area the game asks for.
eventually 10 "the window opens with a client area of 465 × 441" client_area_is 465 441
eventually 10 "the counters show what the window's layout gives" screen_shows ". . 0 8"
press_cell 1 1
eventually 10 "a press on the corner shows its move and the counters" screen_shows "60 4 1 8" 50 RRYYYYYY RRYYYYYY
pass "on $name the counters are read off the screen: . . 0 8, after a press 60 4 1 8"

if declare -F desktop_native_children >/dev/null; then
    children_before=$(desktop_native_children Kippfeld)
fi
desktop_key alt t
eventually 10 "Alt+T opens the hint with the keyboard" focused "$hint"
case $hint_stands in
    work_area) eventually 10 "the hint stands centred on the work area" centred_on "$(desktop_work_area)" "$(frame "$hint")" ;;
    # The compositor's own placement, which may round to either side.
    over_game) eventually 10 "the hint stands over the game" centred "$(frame Kippfeld)" "$(frame "$hint")" 2 ;;
esac
if declare -F desktop_checks_hint >/dev/null; then
    desktop_checks_hint "$hint"
fi
if [[ $hint_stands != anywhere ]]; then
    eventually 10 "the hint shows on the screen" message_seen "$hint"
fi
pass "the hint opens with the keyboard, placed $hint_stands, and shows on the screen"

# give_away: another program takes the keyboard, where the desktop shows one,
# so that what follows must bring it back to the hint.
give_away() {
    [[ -n "${other_program:-}" ]] || return 0
    desktop_activate "$other_program"
    eventually 10 "another program takes the keyboard" focused "$other_program"
}
# One after another, as a hand clicks: each at least a round trip of the
# game's with the compositor apart, in which Qt tells its windows of a change of focus.
give_away
press_cell 3 3
eventually 10 "a click on the game gives the hint the keyboard" focused "$hint"
give_away
press_cell 3 3
eventually 10 "a second click on the game gives the hint the keyboard" focused "$hint"
give_away
desktop_activate Kippfeld
eventually 10 "the game's activation gives the hint the keyboard" focused "$hint"
if offers close; then
    desktop_close Kippfeld
fi
if offers minimise; then
    desktop_record Kippfeld
    desktop_minimise Kippfeld
    eventually 10 "the game is minimised" desktop_recorded Kippfeld minimised
    desktop_activate Kippfeld
    eventually 10 "the hint waits, with the keyboard, after the game was minimised and brought back" focused "$hint"
    # Not every window manager lets a dialog be minimised without its window (xfwm4).
    if desktop_minimisable "$hint"; then
        desktop_record "$hint"
        desktop_minimise "$hint"
        eventually 10 "the hint is minimised on its own" desktop_recorded "$hint" minimised
        desktop_activate Kippfeld
        eventually 10 "the hint, minimised on its own, comes back with the game" focused "$hint"
    fi
fi
if offers shade; then
    # Rolled up to its title bar the hint has no room for the keys. Where the
    # window manager keeps it active it comes back down at once; elsewhere a
    # click on the game brings it back.
    put_in "$hint" shaded "the hint is rolled up"
    if [[ ${shaded_stays_active:-} != true ]]; then
        press_cell 3 3
    fi
    unshaded() { ! desktop_shaded "$1" || { echo "$1 is rolled up" >&2; return 1; }; }
    eventually 10 "the hint comes back down" unshaded "$hint"
    eventually 10 "the hint, rolled up and down again, has the keyboard" focused "$hint"
fi
focused "$hint" || fail "the hint does not wait for its answer"
if [[ -n "${other_program:-}" ]]; then
    # Another program in between, then Alt+Tab or a task bar brings the hint itself back.
    desktop_activate "$other_program"
    eventually 10 "another program takes the keyboard" focused "$other_program"
    desktop_activate "$hint"
    eventually 10 "the hint has the keyboard after its own activation" focused "$hint"
fi
pass "clicks, activation${offers[*]:+, ${offers[*]}} on the game leave the hint waiting, with the keyboard"

desktop_key Escape
eventually 10 "Esc closes the hint" gone "$hint"
eventually 10 "the game has the keyboard again" focused Kippfeld
# What the hint may have covered: the game took none of the presses made
# meanwhile. Seen once the hint has left the screen too, which GNOME Shell
# fades out after the window has gone.
eventually 10 "the game shows that it took no input while the hint was open" \
    screen_shows "60 4 1 8" 50 RRYYYYYY RRYYYYYY YYYYYYYY
if declare -F desktop_native_children >/dev/null; then
    # A control made native, as the hint was, lives on as a window of its own.
    [[ "$(desktop_native_children Kippfeld)" == "$children_before" ]] ||
        fail "the game's native windows were '$children_before' before the hint and are '$(desktop_native_children Kippfeld)'"
fi
presses_and_keys_after_the_hint press_cell
pass "after the hint the counters follow the presses and the slider's key, read off the screen"

# Maximised from outside, as its title bar's button or a window manager would
# have it, the game goes back to its size, and keeps it through the twenty
# hints after it, each of which takes the focus and gives it back.
size_before=$(frame Kippfeld | cut -d' ' -f3-4)
size_kept() { [[ "$(frame Kippfeld | cut -d' ' -f3-4)" == "$size_before" ]] || { frame Kippfeld >&2; return 1; }; }
if offers maximise; then
    put_in Kippfeld maximised "the game is maximised"
    eventually 10 "the maximised game goes back to its size" size_kept
fi

for ((hint_number = 1; hint_number <= 20; ++hint_number)); do
    desktop_key alt t
    eventually 10 "hint $hint_number of 20 opens with the keyboard" focused "$hint"
    desktop_key Escape
    eventually 10 "Esc closes hint $hint_number of 20" gone "$hint"
    eventually 10 "the game has the keyboard again after hint $hint_number of 20" focused Kippfeld
done
size_kept 2>"$work/why" || fail "after the hints the game has another size: $(cat "$work/why")"
pass "twenty hints in a row each open with the keyboard and close by Esc; the game keeps its size"

# Shuffles nested in one another, then the request to end.
desktop_key alt s
for _ in 1 2 3 4 5 6 7; do desktop_key alt s; done
if offers close; then
    desktop_close Kippfeld
else
    desktop_key alt e
fi
sleep 1  # the eight shuffles take at least 8 × 60 ticks of 1/64 s
game_died && fail "the game ended before its shuffles were done"
expect_clean_exit
pass "a request to end during the shuffles ends the game with exit code 0 once they are done"
