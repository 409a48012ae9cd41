#!/usr/bin/env bash
# KDE Plasma's KWin on Wayland, the game its Wayland client or, through
# Xwayland, its X11 client: a message holds the keyboard as a disabled game
# window would. A click on the game while a message is open leaves the
# message with the focus; a message KWin minimises comes back (Wayland), or
# closes (X11, where the program is told); the message stands over the game;
# and once it is closed the keys reach the game at once, the focus on the
# control that had it. Input goes through KWin's fake-input protocol, and
# KWin's scripting tells the state of its windows.
#   kwin_wayland.sh wayland|xcb PROGRAM
source "$(dirname "$0")/lib.sh"
platform=$1 program=$2

# KWin's settings and caches go to a home of the test's own.
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir "$HOME"
start_session_bus
# KWin's program carries a file capability that a container may not grant; a copy has none.
cp /usr/bin/kwin_wayland "$work/kwin_wayland"
socket=kippfeld-kwin
xwayland=()
[[ $platform == xcb ]] && xwayland=(--xwayland)
KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES="js.debug=true" "$work/kwin_wayland" --virtual \
    --width 1280 --height 1024 --socket "$socket" --no-lockscreen "${xwayland[@]}" >"$work/kwin.log" 2>&1 &
kwin_pid=$!
started_pids+=("$kwin_pid")
export WAYLAND_DISPLAY=$socket
kwin_answers() { wayland-info >/dev/null; }
eventually 30 "KWin answers on $socket" kwin_answers

# Input through KWin's fake-input protocol, with a client made from its description.
protocol=/usr/share/plasma-wayland-protocols/fake-input.xml
wayland-scanner client-header "$protocol" "$work/fake-input-client-protocol.h"
wayland-scanner private-code "$protocol" "$work/fake-input-protocol.c"
cc -I"$work" -o "$work/fake_input" "$(dirname "$0")/fake_input.c" "$work/fake-input-protocol.c" -lwayland-client
input() { "$work/fake_input" "$@" wait 100; }
key() {  # key CODE...: presses the keys in turn and lets them go the other way round
    local down=() up=() code
    for code in "$@"; do
        down+=(down "$code")
        up=(up "$code" "${up[@]}")
    done
    input "${down[@]}" "${up[@]}"
}
readonly ALT=56 TAB=15 SPACE=57 ESC=1 RETURN=28 KEY_T=20 BUTTON_LEFT=272

# kwin_js SCRIPT: runs a KWin script; prints what it prints.
kwin_js() {
    local mark="kippfeld$RANDOM$RANDOM" id
    printf '%s\nprint("%s end");\n' "${1//PRINT/print(\"$mark \" + }" "$mark" >"$work/$mark.js"
    id=$(qdbus org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript "$work/$mark.js" "$mark")
    qdbus org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null
    for _ in $(seq 100); do
        grep -aq "$mark end" "$work/kwin.log" && break
        sleep 0.05
    done
    qdbus org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript "$mark" >/dev/null
    sed -n "s/^js: $mark //p" "$work/kwin.log" | grep -v '^end$' || true
}
# Every activation KWin makes, in its log: "activated TITLE", by a script that stays loaded.
echo "workspace.clientActivated.connect(function (c) { print('activated ' + (c ? c.caption : '')); });" \
    >"$work/activations.js"
qdbus org.kde.KWin "/$(qdbus org.kde.KWin /Scripting org.kde.kwin.Scripting.loadScript "$work/activations.js" \
    activations)" org.kde.kwin.Script.run >/dev/null
activations() { sed -n 's/^js: activated //p' "$work/kwin.log"; }
# focus_kept SINCE TITLE: whether, after the first SINCE activations, the window keeps the focus.
# A Wayland program learns that the game got the focus and hands it back: the
# game's activation comes first, then the window's. Through Xwayland KWin
# hands a click on the game to the window that holds it by itself: no activation.
focus_kept() {
    local since
    since=$(activations | tail -n +$(($1 + 1)) | tr '\n' '|')
    case $platform in
        wayland) grep -qE "(^|\|)Kippfeld\|(.*\|)?$2\|\$" <<<"$since" ;;
        xcb) [[ -z "$since" ]] || grep -qE "(^|\|)Kippfeld\|(.*\|)?$2\|\$" <<<"$since" ;;
    esac || { echo "KWin activated since: $since" >&2; return 1; }
}
# window TITLE: "x y width height minimised active" of KWin's window with that title.
window() {
    kwin_js "const c = workspace.clientList();
        for (var i = 0; i < c.length; ++i) if (c[i].caption == '$1') { const g = c[i].frameGeometry;
            PRINT [g.x, g.y, g.width, g.height, c[i].minimized, c[i] === workspace.activeClient].join(' ')); }" |
        grep . || { echo "KWin has no window $1" >&2; return 1; }
}
window_is() {  # window_is TITLE STATE...: whether the window is "minimised", "active" or "gone"
    local title=$1 x y w h minimised active
    shift
    if ! read -r x y w h minimised active < <(window "$title" 2>/dev/null); then
        [[ "$*" == gone ]] && return 0
        echo "there is no window $title" >&2
        return 1
    fi
    [[ "$*" != gone ]] || { echo "the window $title is still there" >&2; return 1; }
    for state in "$@"; do
        case $state in
            minimised) [[ $minimised == true ]] || { echo "$title is not minimised" >&2; return 1; } ;;
            normal) [[ $minimised == false ]] || { echo "$title is minimised" >&2; return 1; } ;;
            active) [[ $active == true ]] || { echo "$title has not the focus" >&2; return 1; } ;;
        esac
    done
}

if [[ $platform == xcb ]]; then
    # KWin starts Xwayland for the first X11 client, on the display its command line names.
    xwayland_display() { ps -o args= --ppid "$kwin_pid" | grep -oE '^[^ ]*Xwayland :[0-9]+' | grep -oE ':[0-9]+$'; }
    eventually 30 "KWin starts Xwayland" xwayland_display >"$work/display"
    export DISPLAY QT_QPA_PLATFORM=xcb
    DISPLAY=$(cat "$work/display")
else
    export QT_QPA_PLATFORM=wayland
fi
"$program" >"$work/game.log" 2>&1 &
game_pid=$!
started_pids+=("$game_pid")
eventually 30 "the game's window appears" window_is Kippfeld normal

# Away from the screen's centre, so that a message over the game is not there by chance.
kwin_js "const c = workspace.clientList();
    for (var i = 0; i < c.length; ++i) if (c[i].caption == 'Kippfeld') {
        const g = c[i].frameGeometry; c[i].frameGeometry = {x: 60, y: 50, width: g.width, height: g.height}; }" >/dev/null
read -r gx gy gw gh _ < <(window Kippfeld)
((gx == 60 && gy == 50)) || fail "the game did not move: it is at ($gx, $gy)"
# A board cell's centre on the screen, with the title bar above the 441 pixels of the window.
cell() { echo $((gx + ($1 - 1) * 50 + 25)) $((gy + gh - 441 + ($2 - 1) * 50 + 25)); }
input move $(cell 1 1) press $BUTTON_LEFT release $BUTTON_LEFT
eventually 10 "a click gives the game the focus" window_is Kippfeld active

title=kippfeld4
key $ALT $KEY_T
eventually 10 "Alt+T opens the hint with the focus" window_is "$title" active
read -r hx hy hw hh _ < <(window "$title")
if [[ $platform == wayland ]]; then
    # Where the program cannot place its windows, KWin places a dialog over the window it belongs to.
    expect_hint_stands "$hx $hy $hw $hh" "$gx $gy $gw $gh" inside "over the game"
else
    expect_hint_stands "$hx $hy $hw $hh" "0 0 1280 1024" middle "at the centre of the screen"
fi

before=$(activations | wc -l)
input move $(cell 3 3) press $BUTTON_LEFT release $BUTTON_LEFT
eventually 10 "the hint keeps the focus after a click on the game" focus_kept "$before" "$title"
window_is "$title" active || fail "the hint has not the focus after a click on the game"
key $ESC
eventually 10 "Esc closes the hint the click left with the focus" window_is "$title" gone
pass "a click on the game while the hint is open leaves it the focus, and Esc closes it"

key $ALT $KEY_T
eventually 10 "Alt+T opens the hint again, without a click" window_is "$title" active
kwin_js "const c = workspace.clientList(); for (var i = 0; i < c.length; ++i) if (c[i].caption == '$title') c[i].minimized = true;" >/dev/null
if [[ $platform == wayland ]]; then
    # Nothing tells a Wayland program: the game, given the focus, hands it back.
    eventually 10 "the minimised hint comes back with the focus" window_is "$title" normal active
    key $RETURN
    eventually 10 "Return closes it" window_is "$title" gone
    pass "a hint KWin minimises comes back at once with the focus, and Return closes it"
else
    eventually 10 "the minimised hint closes" window_is "$title" gone
    # KWin minimises the game with its dialog; the task bar brings it back.
    kwin_js "const c = workspace.clientList(); for (var i = 0; i < c.length; ++i)
        if (c[i].caption == 'Kippfeld') workspace.activeClient = c[i];" >/dev/null
    eventually 10 "the task bar brings the game back" window_is Kippfeld normal active
    pass "a hint KWin minimises closes, as the game is told, and leaves the game free"
fi

# The focus is back on "&Start", which had it: Tab takes it to "&Ende", and Space ends the game.
key $TAB
key $SPACE
expect_clean_exit 20
pass "after the hint the keys reach the game at once: Tab and Space on \"&Ende\" end it with exit code 0"
