# A desktop on X11: Xvfb, bare or with a window manager from Debian, the input
# through XTEST (xdotool), the state from the window properties that window
# managers keep.
#   source desktops/x11.sh none|openbox|icewm|xfwm4|kwin
window_manager=$1
case $window_manager in
    none) offers=() ;;
    # IceWM and xfwm4 honour the hints against maximising.
    icewm) offers=(close minimise move) ;;
    xfwm4) offers=(close minimise move shade) ;;
    *) offers=(close minimise maximise move shade) ;;
esac
hint_stands=work_area
# They keep a shaded window active, its title bar taking the keys.
[[ $window_manager == xfwm4 || $window_manager == kwin ]] && shaded_stays_active=true
[[ $window_manager == none ]] || other_program="Anderes Programm"
# A spy reads the state off the window's properties only after they have changed.
states_read_after_change=true
# The windows whose state is recorded, each with its own spy.
declare -A recording

desktop_start() {
    # The window manager's settings and caches, and those of what the bus
    # starts for it, go to a home of the test's own.
    use_private_home
    # Its screen, as the player sees it, in a file: in a bare Xvfb a picture
    # of the root window shows an open Qt message black.
    start_xvfb 1280x1024 -fbdir "$work"
    start_session_bus
    case $window_manager in
        none) return 0 ;;
        kwin)
            # Else KWin waits half a minute for a service that the bus would start without a display.
            dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR
            KWIN_COMPOSE=N kwin_x11 --replace >"$work/wm.log" 2>&1 &
            ;;
        xfwm4) xfwm4 --replace --compositor=off >"$work/wm.log" 2>&1 & ;;
        *) "$window_manager" >"$work/wm.log" 2>&1 & ;;
    esac
    started_pids+=($!)
    wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
    eventually 20 "$window_manager manages the screen" wm_running
    start_other_program x11
    eventually 20 "another program's window appears" x11_window "$other_program" >/dev/null
}

desktop_launch() {
    start_game "$1"
    # The first placement: the frame's top-left corner where the game centres
    # its outer size on the screen, with or without a frame.
    placed() { [[ "$(desktop_window Kippfeld | cut -d' ' -f1-2)" == "403 278" ]] || { desktop_window Kippfeld >&2; return 1; }; }
    eventually 10 "the game opens at (403, 278)" placed
}

desktop_key() {
    xdotool key "$(IFS=+; echo "$*")"
}

desktop_click() {
    xdotool mousemove "$1" "$2" click 1
}

desktop_screenshot() {
    /usr/bin/convert "xwd:$work/Xvfb_screen0" "png:$1"
}

# x11_window TITLE: the id of the window with that title: one that a window
# manager manages, minimised ones included; without one, one that is shown.
x11_window() {
    local id
    if [[ $window_manager == none ]]; then
        visible_window "$1"
        return
    fi
    for id in $(xprop -root _NET_CLIENT_LIST | grep -oE '0x[0-9a-f]+'); do
        if [[ "$(xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^=]*= "\(.*\)"$/\1/p')" == "$1" ]]; then
            echo $((id))
            return 0
        fi
    done
    echo "no window $1" >&2
    return 1
}

# The game's own window, within any frame.
desktop_client_size() {
    geometry "$(x11_window "$1")" | cut -d' ' -f3-4
}

desktop_window() {
    local id x y w h left right top bottom minimised=false focused=false
    id=$(x11_window "$1") || return 1
    read -r x y w h < <(geometry "$id")
    read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | grep -oE '[0-9]+(, [0-9]+){3}' | tr -d , ||
        echo 0 0 0 0)
    xprop -id "$id" WM_STATE | grep -q 'window state: Iconic' && minimised=true
    keys_go_to "$id" 2>/dev/null && focused=true
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom)) "$minimised" "$focused"
}

# Without a work area (KWin sets none here) the screen is the work area.
desktop_work_area() {
    xprop -root _NET_WORKAREA | sed -n 's/.*= //; s/,//gp' | cut -d' ' -f1-4 | grep . ||
        xdpyinfo | sed -n 's/ *dimensions: *\([0-9]*\)x\([0-9]*\) pixels.*/0 0 \1 \2/p'
}

# desktop_checks_hint TITLE: the message is a dialog of the game's that the
# window manager shows as no task of its own, and where it honours the hints
# against maximising, offers no maximising.
desktop_checks_hint() {
    local id owner
    id=$(x11_window "$1")
    owner=$(xprop -id "$id" WM_TRANSIENT_FOR | grep -oE '0x[0-9a-f]+' || true)
    ((owner == $(x11_window Kippfeld))) || fail "the message is transient for '$owner', not for the game"
    [[ $window_manager == none ]] && return 0
    xprop -id "$id" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR || fail "the message would be a task of its own"
    if [[ " ${offers[*]} " != *" maximise "* ]]; then
        for id in "$id" "$(x11_window Kippfeld)"; do
            xprop -id "$id" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MAXIMIZE &&
                fail "$window_manager offers to maximise $(xprop -id "$id" WM_NAME)"
        done
    fi
    return 0
}

desktop_native_children() {
    xwininfo -children -id "$(x11_window "$1")" | grep -E '^ +[0-9]+ child' || echo "no children"
}

desktop_move() {
    xdotool windowmove "$(x11_window "$1")" "$2" "$3"
}

desktop_close() {
    wmctrl -i -c "$(x11_window "$1")"
}

desktop_minimise() {
    xdotool windowminimize "$(x11_window "$1")"
}

desktop_activate() {
    wmctrl -i -a "$(x11_window "$1")"
}

desktop_maximise() {
    wmctrl -i -r "$(x11_window "$1")" -b add,maximized_vert,maximized_horz
}

# Beyond what desktop.sh asks: full screen, as a window manager's key sets it.
desktop_full_screen() {
    wmctrl -i -r "$(x11_window "$1")" -b add,fullscreen
}

desktop_shade() {
    wmctrl -i -r "$(x11_window "$1")" -b add,shaded
}

# desktop_record TITLE: from now on the window's state as the window manager
# changes it, the way xprop -spy sees each change of its properties.
desktop_record() {
    local id log
    id=$(x11_window "$1") || return 1
    log="$work/record.$id"
    : >"$log"
    if [[ -z ${recording[$id]:-} ]]; then
        xprop -spy -id "$id" WM_STATE _NET_WM_STATE >>"$log" 2>/dev/null &
        started_pids+=($!)
        recording[$id]=$!
        # It says what the properties hold as it begins to watch them.
        spying() { grep -q WM_STATE "$log"; }
        eventually 10 "xprop watches $1" spying
    fi
}

# desktop_recorded TITLE STATE: whether the window was seen minimised, maximised, full_screen or shaded since.
desktop_recorded() {
    local id pattern
    id=$(x11_window "$1") || return 1
    case $2 in
        minimised) pattern='window state: Iconic' ;;
        maximised) pattern='_NET_WM_STATE_MAXIMIZED' ;;
        full_screen) pattern='_NET_WM_STATE_FULLSCREEN' ;;
        shaded) pattern='_NET_WM_STATE_SHADED' ;;
    esac
    grep -q "$pattern" "$work/record.$id" || { echo "$1 was not seen $2" >&2; return 1; }
}

# desktop_shaded TITLE: whether the window is rolled up now.
desktop_shaded() {
    xprop -id "$(x11_window "$1")" _NET_WM_STATE | grep -q _NET_WM_STATE_SHADED
}

# desktop_minimisable TITLE: whether the window manager lets the window be minimised on its own.
desktop_minimisable() {
    xprop -id "$(x11_window "$1")" _NET_WM_ALLOWED_ACTIONS | grep -q _NET_WM_ACTION_MINIMIZE
}
