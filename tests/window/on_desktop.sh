# What a scenario on a desktop reads off it, through the desktop's adapter
# (desktops/, sourced before): the windows' state and what the screen shows;
# and the steps the scenarios share. Sourced after lib.sh and the adapter.

# focused TITLE: whether the window is there, not minimised, with the keyboard.
focused() {
    local x y w h minimised focus
    read -r x y w h minimised focus < <(desktop_window "$1") || return 1
    [[ $minimised == false && $focus == true ]] || { echo "$1 is there, minimised $minimised, focused $focus" >&2; return 1; }
}
gone() {
    ! desktop_window "$1" >/dev/null 2>&1 || { echo "$1 is still there" >&2; return 1; }
}
frame() { desktop_window "$1" | cut -d' ' -f1-4; }
# client_area_is WIDTH HEIGHT: whether the game's client area, as the desktop has it, is that large.
client_area_is() {
    [[ "$(desktop_client_size Kippfeld)" == "$1 $2" ]] ||
        { echo "the client area is $(desktop_client_size Kippfeld | tr ' ' x)" >&2; return 1; }
}

# screen_shows COUNTERS [CELL ROWS...]: whether the screen shows the counters
# ("yellow red moves size") and, with cells CELL pixels apart, those board rows.
screen_shows() {
    desktop_screenshot "$work/screen.png" || return 1
    local seen
    seen=$(read_counters "$work/screen.png" "$board_x" "$board_y" 2>/dev/null)
    [[ "$seen" == "$1" ]] || { echo "the counters read '$seen', not '$1'" >&2; return 1; }
    (($# > 1)) || return 0
    to_raw "$work/screen.png" "$work/screen"
    local checks=() check at
    for check in $(board_checks "${@:2}"); do
        at=${check%=*}
        checks+=("$((board_x + ${at%,*})),$((board_y + ${at#*,}))=${check#*=}")
    done
    has_colours "$work/screen" "${checks[@]}"
}

# message_seen TITLE: what the player reads of a message on the screen, where
# the desktop says where it stands: in the lower half of its frame, below any
# title bar, its button's caption at 4.5:1.
message_seen() {
    local x y w h got
    read -r x y w h < <(frame "$1")
    desktop_screenshot "$work/screen.png" && to_raw "$work/screen.png" "$work/screen" || return 1
    got=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/contrast.py" "$work/screen" "$x" $((y + h / 2)) "$w" $((h / 2)))
    awk "BEGIN {exit !($got >= 4.5)}" || { echo "its lower half on the screen reaches $got:1" >&2; return 1; }
}

# presses_and_keys_after_the_hint PRESS...: once the hint has closed on the
# game's board of 8, two presses (PRESS... COLUMN ROW) are moves, as the
# screen shows, and the keys reach the game again: the focus is back on
# "&Start", which had it, four Tabs take it to the slider, and End there
# draws a board of 20.
presses_and_keys_after_the_hint() {
    "$@" 1 1
    "$@" 5 5
    eventually 10 "the counters follow the presses after the hint" screen_shows "55 9 3 8" 50 \
        YYYYYYYY YYYYYYYY YYYYYYYY YYYRRRYY YYYRRRYY YYYRRRYY
    local _
    for _ in 1 2 3 4; do
        desktop_key Tab
    done
    desktop_key End
    eventually 10 "End on the slider draws a board of 20" screen_shows "55 9 3 20" 20 YYYYYYYYYYYYYYYYYYYY
}
