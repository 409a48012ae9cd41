# KDE Plasma's KWin on Wayland, with the game its Wayland client or, through
# Xwayland, its X11 client. KWin draws its screen into a window of Xvfb,
# where the picture of the screen is taken: KWin 6 draws with OpenGL, and
# so offers its own pictures, only on a device these machines do not have.
# Input goes through KWin's fake-input protocol, and KWin's scripting tells
# the state of its windows.
#   source desktops/kwin_wayland.sh wayland|xcb
kwin_platform=$1
# Each output's size in device pixels, unless the test names another.
kwin_output_size=${kwin_output_size:-1280x1024}
offers=(close minimise maximise move)
other_program="Anderes Programm"
# Where the program cannot place its windows, KWin places a dialog over the window it belongs to.
hint_stands=over_game
[[ $kwin_platform == xcb ]] && hint_stands=work_area

desktop_start() {
    # KWin's settings and caches go to a home of the test's own.
    use_private_home
    # With kwin_outputs=2, two outputs side by side.
    local outputs=${kwin_outputs:-1} width height
    IFS=x read -r width height <<<"$kwin_output_size"
    start_xvfb "$((width * outputs))x$height"
    start_session_bus
    # KWin's program carries a file capability that a container may not grant; a copy has none.
    cp /usr/bin/kwin_wayland "$work/kwin_wayland"
    if [[ ${kwin_title_bars:-yes} == no ]]; then
        # KWin takes its title bars from a plugin among Qt's: beside the copy,
        # a qt.conf shows it all of Qt's plugins but those.
        local decorations plugin
        decorations=$(dirname "$(find /usr/lib -path '*/plugins/org.kde.kdecoration[0-9]/*breeze*.so' | head -n 1)")
        mkdir "$work/plugins"
        for plugin in "$(dirname "$decorations")"/*; do
            [[ $plugin == "$decorations" ]] || ln -s "$plugin" "$work/plugins/"
        done
        printf '[Paths]\nPlugins=%s\n' "$work/plugins" >"$work/qt.conf"
    fi
    local xwayland=() output_count=()
    [[ $kwin_platform == xcb ]] && xwayland=(--xwayland)
    ((outputs == 1)) || output_count=(--output-count "$outputs")
    KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES="js.debug=true" "$work/kwin_wayland" --x11-display "$DISPLAY" \
        --width "$width" --height "$height" "${output_count[@]}" --socket kippfeld-kwin --no-lockscreen "${xwayland[@]}" \
        >"$work/kwin.log" 2>&1 &
    kwin_pid=$!
    started_pids+=("$kwin_pid")
    export WAYLAND_DISPLAY=kippfeld-kwin
    kwin_answers() { wayland-info >/dev/null; }
    eventually 30 "KWin answers on $WAYLAND_DISPLAY" kwin_answers
    # One X window for each output, in the order of the outputs, all at +0+0:
    # the first is read, the others stand beside it.
    local windows i
    mapfile -t windows < <(xwininfo -root -children | grep -oE '0x[0-9a-f]+ "KDE Wayland Compositor' | cut -d' ' -f1 | sort)
    kwin_output=${windows[0]}
    for ((i = 1; i < ${#windows[@]}; ++i)); do
        xdotool windowmove "${windows[i]}" $((width * i)) 0
    done
    kwin_host=$DISPLAY
    if [[ $kwin_platform == xcb ]]; then
        # KWin listens for X11 clients itself, and starts Xwayland for the first.
        x11_socket() { ss -xlpn | grep "pid=$kwin_pid," | grep -oE '/tmp/\.X11-unix/X[0-9]+' | head -n 1 | grep .; }
        eventually 30 "KWin listens for X11 clients" x11_socket >"$work/display"
        export DISPLAY=":$(grep -oE '[0-9]+$' "$work/display")" QT_QPA_PLATFORM=xcb
    else
        export QT_QPA_PLATFORM=wayland
    fi
    # Input through KWin's fake-input protocol, with a client made from its description.
    local protocol=/usr/share/plasma-wayland-protocols/fake-input.xml
    wayland-scanner client-header "$protocol" "$work/fake-input-client-protocol.h"
    wayland-scanner private-code "$protocol" "$work/fake-input-protocol.c"
    cc -I"$work" -o "$work/fake_input" "$(dirname "${BASH_SOURCE[0]}")/../fake_input.c" "$work/fake-input-protocol.c" \
        -lwayland-client
    coproc fake_input_client { "$work/fake_input"; }
    started_pids+=("$fake_input_client_PID")
    start_other_program wayland
    eventually 20 "another program's window appears" on_window "$other_program" true
}

# The windows whose state KWin is asked to print, and for each the line of its
# log from which on the record counts.
declare -A recording recorded_from

# fake_input ACTION...: each action, one after another, once KWin has handled the one before.
fake_input() {
    local action done
    for action in "$@"; do
        echo "$action" >&"${fake_input_client[1]}"
        read -r done <&"${fake_input_client[0]}" || fail "the fake input client has ended"
    done
}

# kwin_js SCRIPT [keep]: runs a KWin script, in which PRINT(...) prints and the names
# of KWin 5 and 6 both serve: windows(), active() and activate(w); prints what it prints.
# With keep the script stays loaded, and what it prints later goes to KWin's log.
kwin_js() {
    # A name of its own, also in a subshell, which would draw the same $RANDOM.
    local script mark id
    script=$(mktemp "$work/kippfeldXXXXXXXX")
    mark=$(basename "$script")
    {
        echo 'function windows() { return workspace.windowList ? workspace.windowList() : workspace.clientList(); }'
        echo 'function active() { return workspace.windowList ? workspace.activeWindow : workspace.activeClient; }'
        echo 'function activate(w) { if (workspace.windowList) workspace.activeWindow = w; else workspace.activeClient = w; }'
        # The end is told also where the script fails, so that nobody waits for it in vain.
        echo "try { ${1//PRINT(/print(\"$mark \" + } } finally { print(\"$mark end\"); }"
    } >"$script"
    id=$(kwin_call /Scripting org.kde.kwin.Scripting.loadScript "string:$script" "string:$mark" | awk '{print $2}')
    # KWin 6 keeps a loaded script at /Scripting/ScriptN, KWin 5 at /N.
    kwin_call "/Scripting/Script$id" org.kde.kwin.Script.run >/dev/null 2>&1 ||
        kwin_call "/$id" org.kde.kwin.Script.run >/dev/null
    done_within 60 grep -aq "$mark end" "$work/kwin.log" || { echo "KWin ran no script within 60 s" >&2; return 1; }
    # Nobody waits for the unloading.
    [[ ${2:-} == keep ]] ||
        dbus-send --session --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.unloadScript "string:$mark"
    sed -n "s/^js: $mark //p" "$work/kwin.log" | grep -v '^end$' || true
}
# kwin_call PATH METHOD ARGUMENT...: a call to KWin on the session bus; prints the answer.
kwin_call() {
    dbus-send --session --print-reply=literal --dest=org.kde.KWin "$@"
}
# on_window TITLE SCRIPT: runs the script with w KWin's window of that title; fails without one.
on_window() {
    local said
    said=$(kwin_js "const all = windows(); for (var i = 0; i < all.length; ++i) if (all[i].caption == '$1') {
        const w = all[i]; $2; PRINT('found'); }") || return 1
    grep -qx found <<<"$said" || { echo "KWin has no window $1" >&2; return 1; }
    grep -vx found <<<"$said" || true
}

desktop_launch() {
    launch_game "$1"
}

desktop_key() {
    local down=() up=() key code
    for key in "$@"; do
        code=$(linux_key "$key")
        down+=("down $code")
        up=("up $code" "${up[@]}")
    done
    fake_input "${down[@]}" "${up[@]}"
}

desktop_click() {
    # Xwayland 22 (Debian 12) sends nothing to a window KWin mapped again under
    # a pointer that stayed where it was, until the pointer has left it: the
    # pointer comes from just below the game, as a hand brings it from elsewhere
    # (not from a corner of the screen, where KWin would open its overview).
    if [[ $kwin_platform == xcb ]]; then
        local x y w h
        read -r x y w h _ < <(desktop_window Kippfeld)
        fake_input "move $((x + w / 2)) $((y + h + 20))"
    fi
    fake_input "move $1 $2" "press 272" "release 272"
}

desktop_screenshot() {
    DISPLAY=$kwin_host xwd -silent -id "$kwin_output" >"$work/output.xwd"
    /usr/bin/convert "xwd:$work/output.xwd" "png:$1"
}

desktop_window() {
    on_window "$1" 'const g = w.frameGeometry; PRINT([Math.round(g.x), Math.round(g.y), Math.round(g.width),
        Math.round(g.height), w.minimized, w === active()].join(" "))'
}

# An X11 window's own size; KWin 5 tells a script no client area, but the
# buffer of a Wayland window, around which KWin draws the title bar, is it.
desktop_client_size() {
    if [[ $kwin_platform == xcb ]]; then
        geometry "$(visible_window "$1")" | cut -d' ' -f3-4
    else
        on_window "$1" 'const g = w.clientGeometry || w.bufferGeometry;
            PRINT(Math.round(g.width) + " " + Math.round(g.height))'
    fi
}

desktop_work_area() {
    echo 0 0 "${kwin_output_size%x*}" "${kwin_output_size#*x}"
}

desktop_move() {
    on_window "$1" "const g = w.frameGeometry; w.frameGeometry = {x: $2, y: $3, width: g.width, height: g.height}"
}

desktop_close() {
    on_window "$1" 'w.closeWindow()'
}

desktop_minimise() {
    on_window "$1" 'w.minimized = true'
}

desktop_activate() {
    on_window "$1" 'w.minimized = false; activate(w)'
}

desktop_maximise() {
    on_window "$1" 'w.setMaximize(true, true)'
}

# desktop_record TITLE: from now on the states KWin puts the window in, as it
# signals them: a script that stays loaded prints each to KWin's log.
desktop_record() {
    recorded_from[$1]=$(wc -l <"$work/kwin.log")
    [[ -z ${recording[$1]:-} ]] || return 0
    local said
    said=$(kwin_js "const all = windows(); for (var i = 0; i < all.length; ++i) if (all[i].caption == '$1') {
        const w = all[i];
        w.minimizedChanged.connect(function() { if (w.minimized) print('kippfeld-record $1 minimised'); });
        if (w.maximizedChanged)
            w.maximizedChanged.connect(function() { if (w.maximizeMode) print('kippfeld-record $1 maximised'); });
        else
            workspace.clientMaximizeSet.connect(function(c, h, v) {
                if (c.caption == '$1' && (h || v)) print('kippfeld-record $1 maximised'); });
        PRINT('watched'); }" keep) || return 1
    grep -qx watched <<<"$said" || { echo "KWin has no window $1" >&2; return 1; }
    recording[$1]=yes
}

# desktop_recorded TITLE STATE: whether the window was seen minimised or maximised since.
desktop_recorded() {
    tail -n "+$((${recorded_from[$1]} + 1))" "$work/kwin.log" | grep -aqx "js: kippfeld-record $1 $2" ||
        { echo "$1 was not seen $2" >&2; return 1; }
}

# desktop_minimisable TITLE: whether KWin lets the window be minimised on its own.
desktop_minimisable() {
    [[ "$(on_window "$1" 'PRINT(w.minimizable)')" == true ]]
}
