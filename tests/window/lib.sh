# Helpers for tests that drive the game in a real display server with real
# input. Each test starts its own servers and ends only the processes it started.

set -euo pipefail

started_pids=()
# Shell commands that undo what a test changed on the machine, run at its end.
undo_at_exit=()

cleanup() {
    local status=$? pid
    # set -e ended the test at a step that failed on its own: say so, with the logs.
    if ((status != 0 && status != 143)) && [[ -z "${failed:-}" ]]; then
        report_failure "a step failed: $BASH_COMMAND$(game_died && echo "; the game has ended with exit code $(cat "$work/exit")")"
    fi
    for pid in "${started_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${started_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    local undo
    for undo in "${undo_at_exit[@]}"; do
        eval "$undo" || true
    done
    [[ -n "${work:-}" ]] && rm -rf "$work"
}
trap cleanup EXIT
# Killed by a time limit, the test still ends what it started.
trap 'exit 143' TERM INT

# report_failure WHAT: says what failed, with the end of every log.
report_failure() {
    failed=yes
    echo "FAIL: $*" >&2
    local log
    for log in "$work"/*.log; do
        if [[ -s "$log" ]]; then
            echo "--- $(basename "$log"):" >&2
            tail -n 60 "$log" >&2
        fi
    done
}

fail() {
    report_failure "$@"
    exit 1
}

pass() {
    echo "PASS: $*"
}

work=$(mktemp -d)

# use_private_home: a home, runtime folder and configuration of the test's own,
# for the desktops and the game to keep their settings and sockets in, so that
# nothing of the test stays on the machine.
use_private_home() {
    export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
    export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
    mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
}

# start_xvfb WIDTHxHEIGHT [ARGUMENT...]: a private X server; exports DISPLAY.
start_xvfb() {
    local fifo
    fifo=$(mktemp -u "$work/display.XXXXXX")
    mkfifo "$fifo"
    # -noreset: a server that resets when its last client leaves refuses the
    # clients that connect meanwhile.
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset "${@:2}" 3>"$fifo" >"$work/xvfb.log" 2>&1 &
    started_pids+=($!)
    local number
    read -r number <"$fifo"
    export DISPLAY=":$number"
    # The number comes as the server gets ready; take it once it answers.
    done_within 30 xdpyinfo >/dev/null 2>&1 || fail "the X server on $DISPLAY does not answer"
}

# start_session_bus: a private bus, so that nothing the game starts outlives
# the test; with a private home, where what the bus starts keeps its files.
start_session_bus() {
    use_private_home
    local info
    info=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$info")
    started_pids+=("$(sed -n 2p <<<"$info")")
}

# start_other_program x11|wayland: another program's window, titled
# "Anderes Programm", beside the game; its output goes to other.log.
start_other_program() {
    GDK_BACKEND=$1 /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/other_program.py" >"$work/other.log" 2>&1 &
    started_pids+=($!)
}

# write_launcher PROGRAM [RUNNER...]: $work/launch, which starts the game as
# given, its process id in the file pid, its output in game.log and, once it
# has ended, its exit code in the file exit.
write_launcher() {
    game_program=$1
    {
        echo '#!/usr/bin/env bash'
        printf '%q ' "${@:2}" "$1"
        printf '>%q 2>&1 &\n' "$work/game.log"
        echo 'game=$!'
        printf 'echo "$game" >%q\n' "$work/pid"
        # A game a test holds still takes its end once let go on.
        echo 'trap '\''kill "$game" 2>/dev/null; kill -CONT "$game" 2>/dev/null'\'' TERM INT'
        echo 'wait "$game"; code=$?'
        echo 'while kill -0 "$game" 2>/dev/null; do wait "$game"; code=$?; done'
        printf 'echo "$code" >%q.new && mv %q.new %q\n' "$work/exit" "$work/exit" "$work/exit"
    } >"$work/launch"
    chmod +x "$work/launch"
}

# launch_game PROGRAM [RUNNER...]: starts the game through its launcher.
launch_game() {
    write_launcher "$@"
    rm -f "$work/exit"
    "$work/launch" &
    started_pids+=($!)
}

# start_game PROGRAM [RUNNER...]: the game on the X display; sets game_window.
start_game() {
    launch_game "$@"
    game_window=$(wait_for_window Kippfeld)
}

# open_game PROGRAM [RUNNER...]: the game alone in a private X server of 1280 × 1024, with the keys.
open_game() {
    start_xvfb 1280x1024
    start_session_bus
    start_game "$@"
    xdotool windowfocus --sync "$game_window"
}

# game_died: true once the game its launcher started has ended.
game_died() {
    [[ -e "$work/exit" ]]
}

# read_counters PICTURE X Y: the counters ("yellow red moves size") a picture of
# the game shows, with the board's top-left pixel at X Y. The reader is a tool
# of the tests: in the sanitizer build it skips the leak check and the full
# unwinding at each allocation that the game needs for its leaks' stacks, and
# that made one reading take 2.5 s on a quiet machine and 12 s on a busy one.
read_counters() {
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:detect_leaks=0:fast_unwind_on_malloc=1} "$KIPPFELD_READ_COUNTERS" "$@"
}

# done_within SECONDS COMMAND...: waits, looking every 10 ms, until the
# command succeeds, for what a desktop does in its own time and a busy
# machine may make slow; fails after SECONDS without it.
done_within() {
    local deadline=$((SECONDS + $1))
    until "${@:2}"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.01
    done
}

# eventually SECONDS WHAT COMMAND...: runs the command every 0.1 s until it
# succeeds; fails with WHAT, and what the command last said, once a try begun
# SECONDS after the first has failed too, or as soon as the game has died. A
# try can take seconds on a busy machine: one begun before the time was up
# may have looked before the effect could show.
eventually() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds)) begun
    until begun=$SECONDS && "$@" 2>"$work/eventually"; do
        # Dead since the last try: one more look, for what its end brought about.
        if game_died; then
            "$@" 2>"$work/eventually" && return 0
            fail "the game died while waiting until $what"
        fi
        ((begun < deadline)) || fail "not within $seconds s: $what; $(cat "$work/eventually")"
        sleep 0.1
    done
}

# expect_clean_exit [SECONDS]: the game ends by itself, with exit code 0.
expect_clean_exit() {
    eventually "${1:-60}" "the game ends" game_died
    [[ "$(cat "$work/exit")" == 0 ]] || fail "the game ended with exit code $(cat "$work/exit")"
}

# visible_window NAME: prints the id of the first visible window with that exact title.
visible_window() {
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [[ -n "$id" ]] && echo "$id"
}

# wait_for_window NAME: the id of the first visible window with that exact title.
wait_for_window() {
    eventually 60 "a window named $1 appears" visible_window "$1" >"$work/window"
    cat "$work/window"
}

window_gone() {
    ! visible_window "$1" >/dev/null
}

# keys_go_to WINDOW: whether the X server sends the keys to the window, or to
# a child of its, as GTK's go to a child that stands in for the window.
keys_go_to() {
    local focus
    focus=$(xdotool getwindowfocus -f 2>/dev/null) || true
    [[ -n "$focus" ]] && { ((focus == $1)) || xwininfo -children -id "$1" | grep -qE "^ +$(printf '0x%x' "$focus") "; } ||
        { echo "the keys go to window '$focus'" >&2; return 1; }
}

# geometry WINDOW: "x y width height" of the client area on the screen. With
# no window, xwininfo would wait for a click on one.
geometry() {
    [[ -n $1 ]] || { echo "no window to read the geometry of" >&2; return 1; }
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

# to_raw PICTURE FILE: a picture ImageMagick reads, as raw RGB in FILE, its width in FILE.width.
to_raw() {
    /usr/bin/convert "$1" -depth 8 "rgb:$2"
    /usr/bin/identify -format '%w\n' "$1" >"$2.width"
}

# shoot WINDOW FILE: the window's on-screen pixels as raw RGB, its width in FILE.width;
# where another window covers it, X leaves the pixels undefined.
shoot() {
    xwd -silent -id "$1" >"$2.xwd"
    to_raw "xwd:$2.xwd" "$2"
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

# has_colours FILE X,Y=COLOUR...: whether the raw picture has those colours there.
has_colours() {
    local file=$1 check got
    shift
    for check in "$@"; do
        local at=${check%=*}
        got=$(colour "$file" "${at%,*}" "${at#*,}")
        [[ "$got" == "${check#*=}" ]] || { echo "pixel ($at) is $got, not ${check#*=}" >&2; return 1; }
    done
}

# shows WINDOW X,Y=COLOUR...: whether a fresh shot of the window has those colours there.
shows() {
    local window=$1
    shift
    shoot "$window" "$work/now"
    has_colours "$work/now" "$@"
}

# board_checks CELL ROWS...: the checks has_colours makes of each cell's
# centre, with cells CELL pixels apart, for the colour its letter gives.
board_checks() {
    local cell=$1 j=0 row i
    shift
    for row in "$@"; do
        for ((i = 0; i < ${#row}; ++i)); do
            echo "$((i * cell + cell / 2)),$((j * cell + cell / 2))=${row:i:1}"
        done
        j=$((j + 1))
    done
}

# board_shows WINDOW CELL ROWS...: whether each cell's centre, with cells
# CELL pixels apart, has the colour its letter gives.
board_shows() {
    local window=$1
    shift
    # shellcheck disable=SC2046  # one check a word
    shows "$window" $(board_checks "$@")
}

# board_rows FILE CELL N: the first N rows of N cells of a shot, a letter for each cell's centre.
board_rows() {
    local i j row
    for ((j = 0; j < $3; ++j)); do
        row=
        for ((i = 0; i < $3; ++i)); do
            row+=$(colour "$1" $((i * $2 + $2 / 2)) $((j * $2 + $2 / 2)) | cut -c1)
        done
        echo "$row"
    done
}

# board_size WINDOW: the board size N whose cells the window shows, on an image of 400 pixels.
board_size() {
    local width gap n
    shoot "$1" "$work/size"
    width=$(cat "$work/size.width")
    # The first white pixel of row 10 is the gap after the first cell, at the cell side minus 2.
    gap=$(od -An -tu1 -v -j $((10 * width * 3)) -N $((80 * 3)) "$work/size" | xargs -n 3 |
        awk '$1 == 255 && $2 == 255 && $3 == 255 {print NR - 1; exit}')
    for n in $(seq 6 20); do
        ((400 / n == gap + 2)) && echo "$n" && return 0
    done
    echo "no board size has cells of $((gap + 2)) pixels" >&2
    return 1
}

# size_is WINDOW N: whether the window shows a board of size N.
size_is() {
    local shown
    shown=$(board_size "$1") || return 1
    [[ "$shown" == "$2" ]] || { echo "the board has size $shown" >&2; return 1; }
}

# click WINDOW X Y [BUTTON [REPEAT]]: a real press and release at a client pixel.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click --repeat "${5:-1}" --delay 60 "${4:-1}"
}

# close_message TITLE KEY: waits for the message, then closes it with one press of the key.
close_message() {
    local box
    box=$(wait_for_window "$1") || exit 1
    xdotool windowfocus --sync "$box" key "$2"
    eventually 10 "$2 closes the message $1" window_gone "$1"
}

# The board the first shuffle of a run leaves at N = 8, row by row from the top.
first_shuffle=(YRYRYYYY YRRRRYRY YYYYRRYR RYYRRYRY RRYYYRRR RYRRRYYR RYYYYRRY RRRRYYYR)

# play_session: a little of everything a player does, then "&Ende" while a shuffle runs.
play_session() {
    xdotool windowfocus --sync "$game_window"
    click "$game_window" 36 420  # "&Start"
    eventually 60 "the first shuffle has finished" board_shows "$game_window" 50 "${first_shuffle[@]}"
    click "$game_window" 25 25
    click "$game_window" 175 175 3
    click "$game_window" 375 375 2 2
    xdotool key alt+t
    close_message "$(basename "$game_program")" Return
    click "$game_window" 309 420  # "(c)"
    close_message Informationen Escape
    # The focus is back on "(c)", the last button clicked, and Tab takes it on to the slider.
    xdotool windowfocus --sync "$game_window"
    xdotool key Tab End Page_Up Home
    eventually 30 "Home on the slider gives N = 6" size_is "$game_window" 6
    xdotool key alt+s alt+e
}

# linux_key NAME: the Linux key code of a key named as xdotool names it, for
# desktops whose input takes key codes.
linux_key() {
    case $1 in
        Escape) echo 1 ;;
        Tab) echo 15 ;;
        Return) echo 28 ;;
        alt) echo 56 ;;
        space) echo 57 ;;
        End) echo 107 ;;
        e) echo 18 ;;
        t) echo 20 ;;
        s) echo 31 ;;
        *) fail "no key code for the key $1" ;;
    esac
}
