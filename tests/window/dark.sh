#!/usr/bin/env bash
# On a dark desktop (GTK's Adwaita dark, through Qt's GTK 3 platform theme):
# every count reads at 4.5:1 against its background, and the slider's marks
# and thumb and the keyboard's focus, on a button of the game's and on a
# message's "OK", stand out at 3:1, read from the pixels of the running game.
source "$(dirname "$0")/lib.sh"

export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
open_game "$1"
xdotool key alt+s
eventually 20 "the first shuffle has finished" board_shows "$game_window" 50 "${first_shuffle[@]}"
shot="$work/shot"
shoot "$game_window" "$shot"
red=$(od -An -tu1 -j $(((200 * $(cat "$shot.width") + 402) * 3)) -N1 "$shot")
((red < 100)) || fail "the window is not dark: beside the slider it is $(colour "$shot" 402 200)"

# at_least WANTED WHAT X Y WIDTH HEIGHT [BEFORE]: the area shows a contrast of at
# least WANTED:1, or what has changed in it since the shot BEFORE does.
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

# shot_changed WINDOW: whether a fresh shot of the window differs from $shot.
shot_changed() {
    shoot "$1" "$work/now"
    ! cmp -s "$work/now" "$shot"
}
# The focus leaves "&Start" for "&Ende", and comes back: what its coming draws.
xdotool key Tab
eventually 10 "Tab takes the focus to \"&Ende\"" shot_changed "$game_window"
shoot "$game_window" "$work/away"
xdotool key shift+Tab
cp "$work/away" "$shot"
eventually 10 "Shift+Tab brings the focus back to \"&Start\"" shot_changed "$game_window"
shoot "$game_window" "$shot"
# Its top, above the caption, whose edges change with the face as the focus comes.
at_least 3 "the focus on \"&Start\"" 16 408 40 5 "$work/away"

# A message's "OK" has the focus as the message opens, and shows it while the message has the keys.
xdotool key alt+t
box=$(wait_for_window kippfeld4)
eventually 10 "the hint takes the keys" keys_go_to "$box"
read -r _ _ box_width box_height < <(geometry "$box")
shoot "$box" "$work/focused"
cp "$work/focused" "$shot"
# Another program takes the keys.
xmessage -geometry +0+0 "Anderes Programm" >/dev/null 2>&1 &
started_pids+=($!)
other=$(wait_for_window xmessage)
xdotool windowfocus --sync "$other"
eventually 10 "the hint, without the keys, shows no focus" shot_changed "$box"
shoot "$box" "$work/unfocused"
cp "$work/focused" "$shot"
cp "$work/focused.width" "$shot.width"
at_least 3 "the focus on the message's \"OK\"" 0 0 "$box_width" "$box_height" "$work/unfocused"
xdotool windowfocus --sync "$box" key Return
eventually 10 "Return closes the hint" window_gone kippfeld4

xdotool key alt+e
expect_clean_exit
