# GNOME Shell on Wayland or on X11, headless, with a stand-in for logind on a
# bus of its own. Its Eval, which an extension unlocks, sends the input,
# tells the state of its windows and takes pictures of the screen; the game
# is launched as the dock launches it, from its desktop entry.
#   source desktops/gnome.sh wayland|x11
gnome_platform=$1
# Qt's platform as players name it: on Wayland the name that users set, with Qt's drawing through EGL.
qt_platform=xcb
[[ $gnome_platform == wayland ]] && qt_platform=wayland-egl
offers=(close minimise maximise move)
other_program="Anderes Programm"
hint_stands=over_game
[[ $gnome_platform == x11 ]] && hint_stands=work_area

desktop_start() {
    use_private_home
    start_session_bus
    # GNOME Shell asks logind for its session.
    local system_bus
    system_bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 \
        --address="unix:path=$XDG_RUNTIME_DIR/system")
    started_pids+=("$(sed -n 2p <<<"$system_bus")")
    export DBUS_SYSTEM_BUS_ADDRESS=$(sed -n 1p <<<"$system_bus")
    /usr/bin/python3 -m dbusmock --system --template logind >"$work/logind.log" 2>&1 &
    started_pids+=($!)
    logind() {
        gdbus call --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 \
            --method "org.freedesktop.DBus.Mock.$1" "${@:2}" >/dev/null
    }
    eventually 10 "the stand-in for logind answers" logind AddUser "$(id -u)" "$(id -un)" true
    # The template's GetUser adds the number to a string, which raises: the user's path as logind makes it.
    logind AddMethod org.freedesktop.login1.Manager GetUser u o \
        "ret = dbus.ObjectPath('/org/freedesktop/login1/user/%d' % args[0])"
    gnome_unlock_eval
    # A booted system has it from systemd-tmpfiles; Mutter starts its Xwayland
    # only in one anybody may write to. The machine gets back what it had.
    if [[ ! -d /tmp/.X11-unix ]]; then
        install -d -m 1777 /tmp/.X11-unix
        undo_at_exit+=("rmdir /tmp/.X11-unix 2>/dev/null")
    elif [[ $(stat -c %a /tmp/.X11-unix) != 1777 ]]; then
        undo_at_exit+=("chmod $(stat -c %a /tmp/.X11-unix) /tmp/.X11-unix")
        chmod 1777 /tmp/.X11-unix
    fi
    # Where the shell looks for the game's desktop entry, there before the shell starts watching it.
    mkdir -p "$XDG_DATA_HOME/applications"
    if [[ $gnome_platform == x11 ]]; then
        start_xvfb 1280x1024
        gnome-shell --x11 --replace >"$work/shell.log" 2>&1 &
    else
        gnome-shell --headless --wayland --wayland-display=kippfeld-gnome --virtual-monitor 1280x1024 \
            >"$work/shell.log" 2>&1 &
        export WAYLAND_DISPLAY=kippfeld-gnome
    fi
    started_pids+=($!)
    eventually 60 "GNOME Shell has started" shell_is 'Main.layoutManager._startingUp' false
    shell 'Main.overview.hide()' >/dev/null
    eventually 10 "the overview is hidden" shell_is 'Main.overview.visible' false
    # No notification's banner over the windows, which the screen is read from.
    shell 'Main.messageTray.bannerBlocked = true' >/dev/null
    # A pointer and a keyboard of the shell's own. Their first events go nowhere
    # until the seat has them (GNOME 50 takes only the first motion's y): the
    # pointer is moved until it answers where it was sent.
    shell 'const C = imports.gi.Clutter; const seat = C.get_default_backend().get_default_seat();
        global._kippfeldKeys = seat.create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE);
        global._kippfeldPointer = seat.create_virtual_device(C.InputDeviceType.POINTER_DEVICE); 1' >/dev/null
    pointer_moves_to() { point_at "$1" "$2" && pointer_at "$1" "$2"; }
    eventually 10 "the shell's pointer works" pointer_moves_to 7 7
}

# gnome_unlock_eval: an extension that lets Eval run, as the shell's version loads them.
gnome_unlock_eval() {
    local extension="$XDG_DATA_HOME/gnome-shell/extensions/eval@kippfeld" version
    mkdir -p "$extension"
    version=$(gnome-shell --version | grep -oE '[0-9]+' | head -n 1)
    printf '{"uuid": "eval@kippfeld", "name": "Eval for tests", "description": "Lets the tests use Eval", "shell-version": ["%s"]}\n' \
        "$version" >"$extension/metadata.json"
    # From GNOME 45 on, extensions are modules.
    if ((version >= 45)); then
        printf '%s\n' "import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';" \
            'export default class extends Extension {' \
            '    enable() { global.context.unsafe_mode = true; }' \
            '    disable() {}' \
            '}' >"$extension/extension.js"
    else
        printf '%s\n' 'function init() {}' 'function enable() { global.context.unsafe_mode = true; }' \
            'function disable() {}' >"$extension/extension.js"
    fi
    gsettings set org.gnome.shell enabled-extensions "['eval@kippfeld']"
}

# shell JAVASCRIPT: evaluates it in GNOME Shell; prints the result.
shell() {
    local answer
    answer=$(gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
        --method org.gnome.Shell.Eval "$1") || return 1
    [[ "$answer" == "(true, "* ]] || { echo "Eval says: $answer" >&2; return 1; }
    sed "s/^(true, '//; s/')\$//; s/^\"//; s/\"\$//" <<<"$answer"
}
shell_is() {  # shell_is JAVASCRIPT WANTED
    local got
    got=$(shell "$1") || return 1
    [[ "$got" == "$2" ]] || { echo "$1 is $got" >&2; return 1; }
}
devices='const G = imports.gi.GLib; const p = global._kippfeldPointer, k = global._kippfeldKeys;'
point_at() { shell "$devices p.notify_absolute_motion(G.get_monotonic_time(), $1, $2); 1" >/dev/null; }
pointer_at() { shell_is '(([x, y]) => x + "," + y)(global.get_pointer())' "$1,$2"; }
# on_window TITLE JAVASCRIPT: runs the script with w the shell's window of that title; fails without one.
on_window() {
    shell "(w => w ? ($2) : 'none')(global.get_window_actors().map(a => a.meta_window)
        .find(w => w.get_title() == '$1'))" | grep -vx none || { echo "the shell has no window $1" >&2; return 1; }
}

desktop_launch() {
    # The game's desktop entry, as installed, starting the program under test through its launcher.
    write_launcher "$1"
    sed "s|^Exec=.*|Exec=env QT_QPA_PLATFORM=$qt_platform $work/launch|" \
        "$(dirname "${BASH_SOURCE[0]}")/../../../data/org.example.kippfeld.desktop" \
        >"$XDG_DATA_HOME/applications/org.example.kippfeld.desktop"
    # Another program has the keyboard, given by a click, when the dock launches the game.
    # It says when it is clicked: the shell's pointer is seen to work.
    start_other_program "$gnome_platform"
    eventually 20 "another program's window appears" desktop_window "Anderes Programm" >/dev/null
    # Listed before it can take a click, and before the shell has placed it:
    # clicked again, where it stands then, until a click arrives.
    clicked() {
        local ox oy
        read -r ox oy _ < <(desktop_window "Anderes Programm") &&
            desktop_click $((ox + 100)) $((oy + 100)) && grep -q geklickt "$work/other.log"
    }
    eventually 10 "the click reaches the other program" clicked
    app='imports.gi.Shell.AppSystem.get_default().lookup_app("org.example.kippfeld.desktop")'
    eventually 10 "the shell knows the game's desktop entry" shell_is "$app !== null" true
    shell "$app"'.launch(global.display.get_current_time_roundtrip(), -1, imports.gi.Shell.AppLaunchGpu.APP_PREF); 1' >/dev/null
    # Mutter would give the game's window the keyboard without the token too:
    # the launch's end shows that the game took it. Mutter ends a launch whose
    # token nobody takes by itself, about 15 s after it began: the game's must
    # end as its window comes.
    eventually 30 "the game's window appears" on_window Kippfeld true >/dev/null
    local appeared=$SECONDS
    eventually 4 "the game takes the dock's token: the launch is complete as its window appears" shell_is \
        'imports.gi.Shell.WindowTracker.get_default().get_startup_sequences().length' 0
    pass "launched as the dock launches it, the game completes the launch within $((SECONDS - appeared)) s of its window"
}

desktop_key() {
    local js="$devices" key code codes=() i
    for key in "$@"; do codes+=("$(linux_key "$key")"); done
    for code in "${codes[@]}"; do js+=" k.notify_key(G.get_monotonic_time(), $code, 1);"; done
    for ((i = ${#codes[@]} - 1; i >= 0; --i)); do js+=" k.notify_key(G.get_monotonic_time(), ${codes[i]}, 0);"; done
    shell "$js 1" >/dev/null
}

desktop_click() {
    point_at "$1" "$2"
    eventually 10 "the shell's pointer reaches ($1, $2)" pointer_at "$1" "$2"
    shell "$devices p.notify_button(G.get_monotonic_time(), 1, 1); p.notify_button(G.get_monotonic_time(), 1, 0); 1" \
        >/dev/null
}

desktop_screenshot() {
    rm -f "$1"
    # The shell writes the picture once it has it; Eval does not wait for it.
    shell "const stream = imports.gi.Gio.File.new_for_path('$1.part')
            .replace(null, false, imports.gi.Gio.FileCreateFlags.NONE, null);
        new imports.gi.Shell.Screenshot().screenshot(false, stream, (o, result) => {
            o.screenshot_finish(result); stream.close(null);
            imports.gi.Gio.File.new_for_path('$1.part').move(imports.gi.Gio.File.new_for_path('$1'),
                imports.gi.Gio.FileCopyFlags.OVERWRITE, null, null); }); 1" >/dev/null || return 1
    done_within 60 test -s "$1" || { echo "the shell took no picture within 60 s" >&2; return 1; }
}

desktop_window() {
    on_window "$1" '(r => [r.x, r.y, r.width, r.height, w.minimized, w.has_focus()].join(" "))(w.get_frame_rect())'
}

# On X11 the client area within the frame the shell draws. On Wayland Qt
# draws the window's title bar and its borders, one width on the left, the
# right and the bottom, within the frame the shell knows: their widths are
# where the board's corner stands in it.
desktop_client_size() {
    if [[ $gnome_platform == x11 ]]; then
        on_window "$1" '(r => [r.width, r.height].join(" "))(w.frame_rect_to_client_rect(w.get_frame_rect()))'
        return
    fi
    local x y w h
    read -r x y w h _ < <(desktop_window "$1") || return 1
    echo $((w - 2 * (board_x - x))) $((h - (board_y - y) - (board_x - x)))
}

desktop_work_area() {
    shell '(r => [r.x, r.y, r.width, r.height].join(" "))(global.workspace_manager
        .get_active_workspace().get_work_area_all_monitors())'
}

desktop_move() {
    on_window "$1" "w.move_frame(true, $2, $3)" >/dev/null
}

desktop_close() {
    on_window "$1" 'w.delete(global.get_current_time())' >/dev/null
}

desktop_minimise() {
    on_window "$1" 'w.minimize()' >/dev/null
}

desktop_activate() {
    on_window "$1" 'w.unminimize(), w.activate(global.get_current_time())' >/dev/null
}

desktop_maximise() {
    if [[ $gnome_platform == wayland ]]; then
        # The maximise button of Qt's own title bar: Mutter leaves decorations to its Wayland clients.
        local x y w
        read -r x y w _ < <(desktop_window "$1")
        desktop_click $((x + w - 40)) $((y + 15))
    else
        on_window "$1" 'w.maximize(imports.gi.Meta.MaximizeFlags.BOTH)' >/dev/null
    fi
}

# desktop_record TITLE: from now on the states the shell puts the window in,
# as its window object signals them.
desktop_record() {
    on_window "$1" "(seen => {
        seen['$1'] = [];
        if (!w._kippfeldWatched) {
            w._kippfeldWatched = true;
            const record = state => (seen[w.get_title()] = seen[w.get_title()] || []).push(state);
            w.connect('notify::minimized', () => w.minimized && record('minimised'));
            for (const axis of ['horizontally', 'vertically'])
                w.connect('notify::maximized-' + axis, () => w['maximized_' + axis] && record('maximised'));
        }
        return 1; })(global._kippfeldSeen = global._kippfeldSeen || {})" >/dev/null
}

# desktop_recorded TITLE STATE: whether the window was seen minimised or maximised since.
desktop_recorded() {
    shell_is "(global._kippfeldSeen['$1'] || []).includes('$2')" true 2>/dev/null ||
        { echo "$1 was not seen $2" >&2; return 1; }
}

# desktop_minimisable TITLE: whether the shell lets the window be minimised on its own.
desktop_minimisable() {
    [[ "$(on_window "$1" 'w.can_minimize()')" == true ]]
}
