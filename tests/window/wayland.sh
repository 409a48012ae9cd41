#!/usr/bin/env bash
# A smoke test on Wayland: Weston, run with its X11 backend inside Xvfb so that
# xdotool can drive it, and the game as its client. The board is drawn, a
# press reaches it, the app id names the desktop entry, a message opens as the
# main window's dialog, and the close box during a shuffle ends the game with
# exit code 0 once the shuffle is done.
source "$(dirname "$0")/lib.sh"
program=$1

start_xvfb 1280x1024
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
socket=kippfeld-test
weston --backend=x11-backend.so --socket="$socket" --width=1024 --height=768 --idle-time=0 \
    >"$work/weston.log" 2>&1 &
started_pids+=($!)
weston_output() { xdotool search --onlyvisible --class '^Weston Compositor$' | grep .; }
eventually 30 "Weston opens its output window" weston_output >"$work/output"
output=$(head -n 1 "$work/output")
xdotool windowfocus --sync "$output"

# The game's protocol traffic goes to its log, where the test reads what it asked of the compositor.
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$program" >"$work/game.log" 2>&1 &
game_pid=$!
started_pids+=("$game_pid")

# board_at: the screen position of the board's top-left pixel, the pointer moved out of the way.
board_at() {
    xdotool mousemove --window "$output" 1000 740
    xwd -silent -id "$output" >"$work/output.xwd"
    /usr/bin/python3 "$(dirname "$0")/find_board.py" "xwd:$work/output.xwd"
}
eventually 30 "the board is drawn on Weston's screen" board_at >"$work/board"
read -r bx by <"$work/board"
grep -q 'set_app_id("org.example.Kippfeld")' "$work/game.log" || fail "the app id is not the desktop entry's name"
main=$(grep -oE 'xdg_toplevel@[0-9]+\.set_app_id' "$work/game.log" | head -n 1 | cut -d. -f1)
pass "the board is drawn at ($bx, $by), and the app id is org.example.Kippfeld"

# on_board X,Y=COLOUR...: whether the board shows those colours, at positions from its top-left pixel.
on_board() {
    local checks=() check at
    for check in "$@"; do
        at=${check%=*}
        checks+=("$((bx + ${at%,*})),$((by + ${at#*,}))=${check#*=}")
    done
    xdotool mousemove --window "$output" 1000 740
    shows "$output" "${checks[@]}"
}
xdotool mousemove --window "$output" $((bx + 25)) $((by + 25)) click 1
eventually 10 "a press on the corner cell turns its block" on_board 25,25=R 75,75=R 125,125=Y
pass "a press reaches the board"

xdotool mousemove --window "$output" $((bx + 188)) $((by + 420)) click 1  # "&Tip"
eventually 10 "the hint opens as a dialog of the main window" grep -qE "xdg_toplevel@[0-9]+\.set_parent\($main\)" "$work/game.log"
dialog=$(grep -oE "xdg_toplevel@[0-9]+\.set_parent\($main\)" "$work/game.log" | tail -n 1 | cut -d. -f1)
# The hint's surface: the last ones made with these ids, since ids of objects gone are taken again.
xdg_surface=$(grep -oE "xdg_surface@[0-9]+\.get_toplevel\(new id $dialog\)" "$work/game.log" | tail -n 1 | cut -d. -f1)
surface=$(grep -oE "get_xdg_surface\(new id $xdg_surface, wl_surface@[0-9]+\)" "$work/game.log" | tail -n 1 |
    grep -oE 'wl_surface@[0-9]+')
# A key sent before the compositor gives the hint the keyboard would go to the main window.
hint_has_keyboard() {
    sed -n "/$dialog\.set_parent/,\$p" "$work/game.log" | grep -qE "wl_keyboard@[0-9]+\.enter\([0-9]+, $surface,"
}
eventually 10 "the hint gets the keyboard" hint_has_keyboard
xdotool key Return
eventually 10 "Return closes the hint" grep -q "$dialog.destroy()" "$work/game.log"
pass "the hint is a dialog of the main window, and Return closes it"

# "&Start" and seven more nested by Alt+S, then the close box of Qt's own title bar.
xdotool mousemove --window "$output" $((bx + 36)) $((by + 420)) click 1
xdotool key alt+s alt+s alt+s alt+s alt+s alt+s alt+s
xdotool mousemove --window "$output" $((bx + 465 + 3 - 8 - 9)) $((by - 15)) click 1
sleep 1  # the eight shuffles take at least 8 × 24 ticks of 1/64 s
game_died && fail "the close box ended the game before its shuffles were done"
expect_clean_exit
pass "the close box during a shuffle ends the game with exit code 0 once the shuffles are done"
