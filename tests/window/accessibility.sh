#!/usr/bin/env bash
# A screen reader's view: the counters and a message, read over AT-SPI.
source "$(dirname "$0")/lib.sh"
read_accessible() { /usr/bin/python3 "$(dirname "$0")/read_accessible.py" "$@"; }

start_xvfb 1280x1024
start_session_bus
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >/dev/null 2>&1 &
started_pids+=($!)
/usr/libexec/at-spi2-registryd >/dev/null 2>&1 &
started_pids+=($!)
unset AT_SPI_BUS_ADDRESS
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_game "$1"

# counters_are TEXT: whether a screen reader reads the counters as "description=name" lines, sorted.
counters_are() {
    local seen
    seen=$(read_accessible counters kippfeld4 | sort | tr '\n' ' ')
    [[ "$seen" == "$1" ]] || { echo "a screen reader reads '$seen'" >&2; return 1; }
}

eventually 20 "the counters read as at start" counters_are "Feldgröße=8 Gelbe Felder=. Rote Felder=. Züge=0 "
click "$game_window" 36 420  # "&Start"
eventually 20 "the counters read as after the first shuffle" \
    counters_are "Feldgröße=8 Gelbe Felder=32 Rote Felder=32 Züge=0 "
click "$game_window" 175 175
eventually 20 "the counters read as after a move" counters_are "Feldgröße=8 Gelbe Felder=29 Rote Felder=35 Züge=1 "
pass "a screen reader reads the counters as they change"

xdotool windowfocus --sync "$game_window" key alt+t
message=$(read_accessible alert kippfeld4 | tr '\n' '|')
[[ "$message" == "kippfeld4|Mache das Feld wieder einfarbig!|" ]] || fail "the hint reads '$message'"
pass "and the hint's title and text"
close_message kippfeld4 Return

xdotool windowfocus --sync "$game_window" key alt+e
expect_clean_exit
