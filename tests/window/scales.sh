#!/usr/bin/env bash
# The board on KDE Plasma's KWin on Wayland at the scales a player sets in the
# display settings: one set before the game starts, which KWin announces to a
# new window as 2 and makes fractional once the window is mapped, then others
# set while the game runs. Each time the board is drawn anew for the scale,
# read off the screen in device pixels: every cell outline one width, every
# gap between cells one width, every cell's inside as wide as the game draws
# it, the cells as the game left them, each of the slider's marks as thick as
# a logical pixel is wide; and the window's picture, as the game
# hands it to KWin, is a whole number of device pixels, which KWin shows
# without scaling it. Last the game goes to a second output of another scale
# and comes back, and keeps its client area.
#   scales.sh PROGRAM
source "$(dirname "$0")/lib.sh"
program=$1
kwin_outputs=2
# KWin's compositor here, QPainter's (there is no GPU), maps an output's logical
# pixels to its device pixels by its logical size rounded to whole pixels: at
# 1.75, 1280 device pixels to 731 logical, which doubles a column of a window
# on whole device pixels. These outputs are whole logical pixels at each scale.
kwin_output_size=1260x1050
source "$(dirname "$0")/desktops/kwin_wayland.sh" wayland

# outputs: KWin's outputs as kscreen-doctor lists them, one "NAME SCALE" a line.
outputs() {
    KSCREEN_BACKEND_INPROCESS=1 kscreen-doctor -o 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' |
        awk '$1 == "Output:" {name = $3} $1 == "Scale:" {print name, $2}'
}
# set_scale SCALE [OUTPUT]: an output's scale, the first's unless named, as the display settings set it.
set_scale() {
    local name=${2:-$output}
    KSCREEN_BACKEND_INPROCESS=1 kscreen-doctor "output.$name.scale.$1" >"$work/kscreen.log" 2>&1
    scale_is() { outputs | grep -qx "$name $1"; }
    eventually 10 "KWin's output $name takes the scale $1" scale_is "$1"
}
# line_width SCALE: a line of one logical pixel in device pixels, as the game draws it.
line_width() {
    awk -v s="$1" 'BEGIN {print s < 1.5 ? 1 : int(s + 0.5)}'
}
# read_board: a picture of the screen, and the board read off it into the file grid.
read_board() {
    desktop_screenshot "$work/screen.png" &&
        /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/board_grid.py" "$work/screen.png" 8 >"$work/grid"
}
# board_at SCALE ROW: whether the screen shows the 8 × 8 board with cells as
# far apart as the scale makes them, to a device pixel, each of its outlines one
# width and each of its gaps one width, each cell's inside as wide as the game
# draws it (all one width where a cell of 50 logical pixels is a whole number
# of device pixels, else of two widths a pixel apart), and ROW as its first row
# and column.
board_at() {
    read_board || return 1
    local direction outlines insides gaps cells pitch
    sed 1d "$work/grid" | while read -r direction _ outlines _ insides _ gaps _ cells; do
        # Outline, inside, outline and gap make a cell's pitch of 50 logical pixels.
        pitch=$((2 * ${outlines%%,*} + ${insides%%,*} + ${gaps%%,*}))
        awk "BEGIN {d = $pitch - 50 * $1; exit !(d <= 1 && d >= -1)}" ||
            { echo "$direction: cells $pitch device pixels apart" >&2; return 1; }
        [[ $outlines != *,* && $gaps != *,* && $cells == "$2" ]] ||
            { echo "$direction: outlines $outlines, insides $insides, gaps $gaps, cells $cells" >&2; return 1; }
        awk -v s="$1" -v i="$insides" 'BEGIN {
            n = split(i, width, ","); whole = 50 * s == int(50 * s)
            exit !(n <= (whole ? 1 : 2) && width[n] - width[1] <= 1)}' ||
            { echo "$direction: at $1 the insides are $insides, not as the game draws them" >&2; return 1; }
    done
}

# place_client SCALE X Y: the game's client area moved to X, Y in logical
# pixels, on whole device pixels at the scale, and the screen showing it there:
# the board's first cell's inside past its outline from the client area's corner.
place_client() {
    on_window Kippfeld "const c = w.clientGeometry, f = w.frameGeometry;
        w.frameGeometry = {x: f.x + $2 - c.x, y: f.y + $3 - c.y, width: f.width, height: f.height}" >/dev/null
    # KWin's sums of logical pixels may miss by a rounding error.
    placed() {
        local at
        at=$(on_window Kippfeld 'PRINT(w.clientGeometry.x + " " + w.clientGeometry.y)')
        awk -v x="$1" -v y="$2" '{exit !(($1 - x) ^ 2 + ($2 - y) ^ 2 < 1e-12)}' <<<"$at" ||
            { echo "the client area stands at $at" >&2; return 1; }
    }
    eventually 10 "the client area moves to $2, $3" placed "$2" "$3"
    local board
    board=$(awk -v s="$1" -v x="$2" -v y="$3" -v line="$(line_width "$1")" 'BEGIN {
        printf "board %d %d", x * s + line, y * s + line}')
    shown() {
        read_board && [[ $(head -n 1 "$work/grid") == "$1" ]] ||
            { echo "the screen shows the $(head -n 1 "$work/grid")" >&2; return 1; }
    }
    eventually 10 "the screen shows the board at $2, $3" shown "$board"
}

# marks_even SCALE X Y: whether the last picture of the screen shows, with the
# client area at X, Y, each of the slider's 15 marks on either side as thick
# as a line of one logical pixel, read down their middle.
marks_even() {
    local line column runs
    line=$(line_width "$1")
    # The slider stands at 410, 48 in the client area, 45 × 329 logical pixels.
    for column in 413 451; do
        runs=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/column_runs.py" "$work/screen.png" \
            $(awk -v s="$1" -v x="$(($2 + column))" -v y="$3" 'BEGIN {
                top = (y + 48) * s; print int((x + 0.5) * s), (top == int(top) ? top : int(top) + 1), int((y + 377) * s) - 1}'))
        [[ $runs == "$(printf "$line %.0s" {1..15} | sed 's/ $//')" ]] ||
            { echo "at $1 the marks down column $column are ${runs:-none} device pixels thick" >&2; return 1; }
    done
}

# one_to_one SCALE: whether the game's last picture, in its protocol log, has
# the size in device pixels that the window's last size in logical pixels has
# at the scale. KWin scales a picture of any other size to fit, and a window
# whose size at the scale is not whole has none such.
one_to_one() {
    local destination buffer
    destination=$(grep -oE 'wp_viewport[#@][0-9]+\.set_destination\([0-9]+, [0-9]+\)' "$work/game.log" | tail -n 1 |
        grep -oE '[0-9]+, [0-9]+')
    buffer=$(grep -oE 'create_buffer\(new id wl_buffer[#@][0-9]+, [0-9]+, [0-9]+, [0-9]+' "$work/game.log" | tail -n 1 |
        grep -oE '[0-9]+, [0-9]+$')
    awk -v s="$1" -v d="$destination" -v b="$buffer" 'BEGIN {
        split(d, size, ", "); split(b, picture, ", ")
        exit !(size[1] * s == picture[1] && size[2] * s == picture[2])}' ||
        { echo "at $1 the window of $destination logical pixels has a picture of $buffer device pixels" >&2; return 1; }
}

desktop_start
read -r output _ < <(outputs | sed -n 1p)
read -r second_output _ < <(outputs | sed -n 2p)
set_scale 1.25
# KWin opens a window on the output the pointer is on.
fake_input "move 100 100"
WAYLAND_DEBUG=1 desktop_launch "$program"
eventually 30 "the game opens at 1.25 with an even board" board_at 1.25 YYYYYYYY
eventually 10 "the window is a whole number of device pixels at 1.25" one_to_one 1.25
pass "at 1.25, set before the game started: $(sed 1d "$work/grid" | tr '\n' ';')"
# A move, which each scale must keep: the corner's block turns red. KWin's
# pointer goes in logical pixels, the picture comes in device pixels.
read -r _ left top <"$work/grid"
fake_input "move $(awk "BEGIN {print int($left / 1.25 + 20)}") $(awk "BEGIN {print int($top / 1.25 + 20)}")" \
    "press 272" "release 272"
eventually 10 "a press turns the corner's block" board_at 1.25 RRYYYYYY
# KWin keeps the window's place in logical pixels, as it reckoned it at the
# scale before, and its edges may then fall between device pixels: at each
# scale the client area goes to 40, 40, on whole device pixels at any scale,
# where the window fits even at 2 (the output 630 × 525 logical pixels).
for scale in 1.5 1.75 2 1 1.25; do
    set_scale "$scale"
    place_client "$scale" 40 40
    eventually 10 "the window is a whole number of device pixels at $scale" one_to_one "$scale"
    eventually 10 "the board is drawn anew, even, at $scale" board_at "$scale" RRYYYYYY
    marks_even "$scale" 40 40 || fail "the slider's marks are uneven at $scale"
    pass "at $scale, set while the game ran: $(sed 1d "$work/grid" | tr '\n' ';') the slider's marks even"
done
# Half a logical pixel on, at 2: a whole device pixel on.
set_scale 2
place_client 2 40.5 40.5
eventually 10 "the board stays even half a logical pixel on, at 2" board_at 2 RRYYYYYY
pass "at 2, the client area at 40.5, 40.5: $(sed 1d "$work/grid" | tr '\n' ';')"
set_scale 1.25

# To the second output, at 1.5, and back to the first, at 1.25: the client area
# keeps its size, and the window is fitted anew to each scale.
client_area() {
    on_window Kippfeld 'const c = w.clientGeometry; PRINT(Math.round(c.width) + " " + Math.round(c.height) + " " +
        workspace.screens.indexOf(w.output))'
}
set_scale 1.5 "$second_output"
read -r width height _ < <(client_area)
on_window Kippfeld 'workspace.sendClientToScreen(w, workspace.screens[1])' >/dev/null
on_second() { [[ $(client_area | cut -d' ' -f3) == 1 ]] || { echo "the game is not on the second output" >&2; return 1; }; }
eventually 10 "the game goes to the second output" on_second
eventually 10 "the window is a whole number of device pixels at 1.5" one_to_one 1.5
on_window Kippfeld 'workspace.sendClientToScreen(w, workspace.screens[0])' >/dev/null
back() {
    [[ $(client_area) == "$width $height 0" ]] || { echo "back on the first output, the game is $(client_area)" >&2; return 1; }
}
eventually 10 "the game comes back to the first output, its size as it was" back
eventually 10 "the board is even again at 1.25" board_at 1.25 RRYYYYYY
eventually 10 "the window is a whole number of device pixels at 1.25 again" one_to_one 1.25
pass "to an output at 1.5 and back, the window keeps its size, $width × $height"
