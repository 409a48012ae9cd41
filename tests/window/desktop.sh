#!/usr/bin/env bash
# Under a window manager from Debian: the window opens centred with its frame
# and cannot be maximised; a message is a dialog of the main window that takes
# the keyboard focus and keeps it when the game is clicked or activated, shows
# no task of its own and stands at the centre of the work area; once it is
# closed the keys reach the game at once; the close box during a shuffle ends
# the game once the shuffle is done. What each window manager lets a check catch:
# - IceWM honours the hints against maximising, and keeps a task bar that makes
#   the work area smaller than the screen: there the checks are that neither
#   window offers maximising, and that a message is centred on the work area,
#   not on the screen.
# - Openbox and KDE Plasma's KWin offer maximising whatever the hints say, and
#   have no panel here: there the check is that a maximised window goes back
#   to its size.
# - KWin gives a game clicked while its message is open the focus; the game
#   hands it back.
#   desktop.sh openbox|icewm|kwin PROGRAM
source "$(dirname "$0")/lib.sh"
wm=$1 program=$2

start_xvfb 1280x1024
start_session_bus
if [[ $wm == kwin ]]; then
    # KWin's settings and caches go to a home of the test's own.
    export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
    mkdir -m 0700 "$XDG_RUNTIME_DIR"
    mkdir "$HOME"
    # Else KWin waits half a minute for a service that the bus would start without a display.
    dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR
    KWIN_COMPOSE=N kwin_x11 --replace >"$work/wm.log" 2>&1 &
else
    "$wm" >"$work/wm.log" 2>&1 &
fi
started_pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
eventually 20 "$wm manages the screen" wm_running
start_game "$program"

# active_is WINDOW: whether the window has the keyboard focus.
active_is() {
    local active
    active=$(xdotool getactivewindow 2>/dev/null) || true
    [[ "$active" == "$1" ]] || { echo "the focus is on window '$active'" >&2; return 1; }
}
# frame WINDOW: "left top right bottom" of the window's frame on the screen.
frame() {
    local x y w h l r t b
    read -r x y w h < <(geometry "$1")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))
}
# centred_on_work_area WINDOW: whether the window stands at the centre of the work area, to a
# pixel. The window, not its frame: the frame's title bar comes only once the window is shown.
centred_on_work_area() {
    local left top width height x y w h
    read -r left top width height < <(geometry "$1")
    # Without a work area (KWin sets none here) the screen is the work area.
    read -r x y w h _ < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //; s/,//gp'
        xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/0 0 \1 \2/p')
    ((2 * left + width - 2 * x - w <= 2 && 2 * x + w - 2 * left - width <= 2 &&
        2 * top + height - 2 * y - h <= 2 && 2 * y + h - 2 * top - height <= 2)) ||
        { echo "the window is $width × $height at ($left, $top), the work area $w × $h at ($x, $y)" >&2; return 1; }
}
# states_of WINDOW: its _NET_WM_STATE atoms and allowed actions.
states_of() { xprop -id "$1" _NET_WM_STATE _NET_WM_ALLOWED_ACTIONS; }

eventually 10 "$wm gives the new window the focus" active_is "$game_window"
read -r left top right bottom < <(frame "$game_window")
[[ "$left $top" == "403 278" ]] || fail "the frame's top-left corner is at ($left, $top), not at (403, 278)"
pass "under $wm the window opens with its frame at (403, 278), and has the focus"

# focus_is WINDOW: whether the keys go to the window.
focus_is() {
    local focus
    focus=$(xdotool getwindowfocus -f 2>/dev/null) || true
    [[ "$focus" == "$1" ]] || { echo "the keys go to window '$focus'" >&2; return 1; }
}
# wm_has_acted WINDOW: returns once the window manager has handled all it was
# sent before, as its answer to a later request shows: it puts the window above others.
wm_has_acted() {
    wmctrl -i -r "$1" -b add,above
    above() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
    eventually 10 "$wm answers" above "$1"
}
# While the hint is open a click on the game, and the game's activation as a
# task bar asks for it, leave it the keys: once the window manager has acted,
# only the game may still act, and it hands them back.
xdotool key alt+t
box=$(wait_for_window kippfeld4)
eventually 10 "the hint takes the keys" focus_is "$box"
xdotool mousemove --window "$game_window" 25 25  # well away from the hint and its frame
xdotool click 1
wm_has_acted "$box"
eventually 10 "the hint keeps the keys after a click on the game" focus_is "$box"
wmctrl -i -a "$game_window"
wm_has_acted "$box"
eventually 10 "the hint keeps the keys after the game's activation" focus_is "$box"
xdotool key Return
eventually 10 "Return closes the hint" window_gone kippfeld4
# The keys reach the game at once, "&Start" has them again: Space shuffles the first game.
xdotool key space
eventually 20 "Space on \"&Start\" shuffles the first game" board_shows "$game_window" 50 "${first_shuffle[@]}"
pass "a click on the game and its activation leave the hint the keys; after it the keys go to \"&Start\" at once"

# Both messages: take the focus, stay with the main window, close by Return or Escape.
for message in "kippfeld4 Return" "Informationen Escape"; do
    read -r title key <<<"$message"
    if [[ $title == Informationen ]]; then
        click "$game_window" 309 420  # "(c)"
    else
        xdotool key alt+t
    fi
    box=$(wait_for_window "$title")
    eventually 10 "the message $title takes the focus" active_is "$box"
    owner=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -oE '0x[0-9a-f]+' || true)
    ((owner == game_window)) || fail "the message $title is transient for '$owner', not for the main window"
    states_of "$box" | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the message $title would be a task of its own"
    if [[ $wm == icewm ]]; then
        states_of "$box" | grep -q _NET_WM_ACTION_MAXIMIZE && fail "the message $title can be maximised"
    fi
    eventually 10 "the message $title stands at the centre of the work area" centred_on_work_area "$box"
    xdotool key "$key"
    eventually 10 "$key closes the message $title" window_gone "$title"
    eventually 10 "the main window has the focus again" active_is "$game_window"
done
pass "each message takes the focus, belongs to the main window, is no task of its own, stands at the centre of the work area and closes by its key"

if [[ $wm == icewm ]]; then
    states_of "$game_window" | grep -q _NET_WM_ACTION_MAXIMIZE && fail "$wm offers to maximise the window"
    pass "$wm offers no maximising"
else
    # Maximised from outside, as a title bar's button or a double click would ask, it goes back at once.
    wmctrl -i -r "$game_window" -b add,maximized_vert,maximized_horz
    normal() {
        local x y w h
        read -r x y w h < <(geometry "$game_window")
        [[ "$w $h" == "465 441" ]] && ! xprop -id "$game_window" _NET_WM_STATE | grep -q MAXIMIZED ||
            { echo "the window is $w × $h, $(xprop -id "$game_window" _NET_WM_STATE)" >&2; return 1; }
    }
    eventually 10 "the window goes back to its size" normal
    pass "a maximised window goes back to its size"
fi

# The close box while shuffles run: the window stays in use until they are done, then the game ends.
click "$game_window" 36 420  # "&Start"
xdotool key alt+s alt+s alt+s alt+s alt+s alt+s alt+s
read -r left top right bottom < <(frame "$game_window")
read -r _ _ top_extent _ < <(xprop -id "$game_window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
xdotool mousemove $((right - top_extent / 2)) $((top + top_extent / 2)) click 1
sleep 1  # the eight shuffles take at least 8 × 24 ticks of 1/64 s
window_gone Kippfeld && fail "the close box ended the game before its shuffles were done"
expect_clean_exit
pass "the close box during a shuffle ends the game with exit code 0 once the shuffles are done"
