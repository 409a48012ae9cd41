# Helpers for tests that drive the game in a real X server with real input.
# Each test starts its own Xvfb and ends only the processes it started.

set -euo pipefail

started_pids=()

cleanup() {
    local pid
    for pid in "${started_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    [[ -n "${work:-}" ]] && rm -rf "$work"
}
trap cleanup EXIT
# Killed by a time limit, the test still ends what it started.
trap 'exit 143' TERM INT

fail() {
    echo "FAIL: $*" >&2
    local log
    for log in "$work"/game.log "$work"/xvfb.log; do
        if [[ -s "$log" ]]; then
            echo "--- $(basename "$log"):" >&2
            tail -n 60 "$log" >&2
        fi
    done
    exit 1
}

pass() {
    echo "PASS: $*"
}

work=$(mktemp -d)

# start_xvfb WIDTHxHEIGHT: a private X server; exports DISPLAY.
start_xvfb() {
    local fifo
    fifo=$(mktemp -u "$work/display.XXXXXX")
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fifo" >"$work/xvfb.log" 2>&1 &
    started_pids+=($!)
    local number
    read -r number <"$fifo"
    export DISPLAY=":$number"
    # The number comes as the server gets ready; take it once it answers.
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "the X server on $DISPLAY does not answer"
}

# start_session_bus: a private bus, so that nothing the game starts outlives the test.
start_session_bus() {
    local info
    info=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$info")
    started_pids+=("$(sed -n 2p <<<"$info")")
}

# start_game PROGRAM [RUNNER...]: sets game_pid and game_window.
start_game() {
    game_program=$1
    "${@:2}" "$1" >"$work/game.log" 2>&1 &
    game_pid=$!
    started_pids+=("$game_pid")
    game_window=$(wait_for_window Kippfeld)
}

# wait_for_window NAME: the id of the first visible window with that exact title.
wait_for_window() {
    local id
    for _ in $(seq 600); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
            echo "$id"
            return 0
        done
        sleep 0.1
    done
    fail "no window named $1 appeared"
}

window_gone() {
    ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# geometry WINDOW: "x y width height" of the client area on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# shoot WINDOW FILE: the window's on-screen pixels as raw RGB, its width in FILE.width.
shoot() {
    xwd -silent -id "$1" | /usr/bin/convert xwd:- -depth 8 "rgb:$2"
    xwininfo -id "$1" | awk '/Width:/ {print $2}' >"$2.width"
}

# colour FILE X Y: Y(ellow), R(ed), W(hite), B(lack) or the raw "r,g,b".
colour() {
    local width offset rgb
    width=$(cat "$1.width")
    offset=$(( ($3 * width + $2) * 3 ))
    rgb=$(od -An -tu1 -j "$offset" -N3 "$1" | xargs | tr ' ' ',')
    case "$rgb" in
        255,255,0) echo Y ;;
        255,0,0) echo R ;;
        255,255,255) echo W ;;
        0,0,0) echo B ;;
        *) echo "$rgb" ;;
    esac
}

# expect_colour FILE X Y WANTED WHAT
expect_colour() {
    local got
    got=$(colour "$1" "$2" "$3")
    [[ "$got" == "$4" ]] || fail "$5: pixel ($2, $3) is $got, not $4"
}

# click WINDOW X Y [BUTTON [REPEAT]]: a real press and release at a client pixel.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click --repeat "${5:-1}" --delay 60 "${4:-1}"
}

# expect_clean_exit: the game ends by itself, with exit code 0.
expect_clean_exit() {
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
    local code=0
    wait "$game_pid" || code=$?
    [[ "$code" == 0 ]] || fail "the game ended with exit code $code"
}

# close_message TITLE KEY: waits for the message, then closes it with the key.
close_message() {
    local box
    box=$(wait_for_window "$1") || exit 1
    for _ in $(seq 30); do
        xdotool windowfocus --sync "$box" key "$2" 2>/dev/null || true
        sleep 1
        window_gone "$1" && return 0
    done
    fail "$2 did not close the message $1"
}

# play_session: a little of everything a player does, then "&Ende".
play_session() {
    xdotool windowfocus --sync "$game_window"
    click "$game_window" 36 420  # "&Start"
    sleep 2
    click "$game_window" 25 25
    click "$game_window" 175 175 3
    click "$game_window" 375 375 2 2
    xdotool key alt+t
    close_message "$(basename "$game_program")" Return
    click "$game_window" 309 420  # "(c)"
    close_message Informationen Escape
    xdotool windowfocus --sync "$game_window"
    xdotool key Tab Tab Tab Tab End Page_Up Home
    sleep 1
    xdotool key alt+s
    sleep 2
    xdotool key alt+e
}
