#!/usr/bin/env bash
# On a dark desktop (GTK's Adwaita dark, through Qt's GTK 3 platform theme):
# every count reads at 4.5:1 against its background, and the slider's marks
# and thumb stand out at 3:1, read from the pixels of the running game.
source "$(dirname "$0")/lib.sh"

export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
open_game "$1"
xdotool key alt+s
eventually 20 "the first shuffle has finished" board_shows "$game_window" 50 "${first_shuffle[@]}"
shot="$work/shot"
shoot "$game_window" "$shot"
red=$(od -An -tu1 -j $(((200 * $(cat "$shot.width") + 402) * 3)) -N1 "$shot")
((red < 100)) || fail "the window is not dark: beside the slider it is $(colour "$shot" 402 200)"

# at_least WANTED WHAT X Y WIDTH HEIGHT: the area shows a contrast of at least WANTED:1.
at_least() {
    local wanted=$1 what=$2 got
    got=$(/usr/bin/python3 "$(dirname "$0")/contrast.py" "$shot" "${@:3}")
    awk "BEGIN {exit !($got >= $wanted)}" || fail "$what reaches only $got:1, not $wanted:1"
    pass "$what: $got:1"
}
# Areas within each control, in the window's pixels; the labels show 32, 32, 0 and 8.
at_least 4.5 "the yellow count" 112 408 16 18
at_least 4.5 "the red count" 256 408 16 18
at_least 4.5 "the moves" 428 413 9 18
at_least 4.5 "the size" 422 24 9 18
at_least 3 "the slider's marks on the left" 410 48 5 329
at_least 3 "the slider's marks on the right" 450 48 5 329
at_least 3 "the thumb's edge" 425 48 2 329

xdotool key alt+e
expect_clean_exit
