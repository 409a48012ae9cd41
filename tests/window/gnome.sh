#!/usr/bin/env bash
# GNOME Shell on Wayland or on X11, the game launched as the dock launches it: its
# window takes the keyboard and ends the launch's feedback; a message stands
# over the game and keeps the keyboard while the game is clicked, and once
# it is closed the keys reach the game at once, the focus on the control
# that had it. GNOME Shell runs headless, with a stand-in for logind on a
# bus of its own; its Eval, which an extension unlocks, sends input and
# tells the state of its windows.
#   gnome.sh wayland|x11 PROGRAM
source "$(dirname "$0")/lib.sh"
platform=$1 program=$2

export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
export XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/gnome-shell/extensions/eval@kippfeld"
start_session_bus
# GNOME Shell asks logind for its session.
system_bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 \
    --address="unix:path=$XDG_RUNTIME_DIR/system")
started_pids+=("$(sed -n 2p <<<"$system_bus")")
export DBUS_SYSTEM_BUS_ADDRESS=$(sed -n 1p <<<"$system_bus")
/usr/bin/python3 -m dbusmock --system --template logind >"$work/logind.log" 2>&1 &
started_pids+=($!)
# Eval answers only in the shell's unsafe mode, which this extension turns on.
cat >"$XDG_DATA_HOME/gnome-shell/extensions/eval@kippfeld/metadata.json" <<'EOF'
{"uuid": "eval@kippfeld", "name": "Eval for tests", "description": "Lets the tests use Eval", "shell-version": ["43"]}
EOF
printf '%s\n' 'function init() {}' 'function enable() { global.context.unsafe_mode = true; }' 'function disable() {}' \
    >"$XDG_DATA_HOME/gnome-shell/extensions/eval@kippfeld/extension.js"
gsettings set org.gnome.shell enabled-extensions "['eval@kippfeld']"
# The game's desktop entry, as installed, starting the program under test
# through a script that keeps its exit code: the shell, not the test, is its parent.
printf '#!/bin/sh\nQT_QPA_PLATFORM=%s "%s" >"%s" 2>&1\necho $? >"%s"\n' \
    "${platform/x11/xcb}" "$program" "$work/game.log" "$work/exit" >"$work/launch"
chmod +x "$work/launch"
sed "s|^Exec=.*|Exec=$work/launch|" "$(dirname "$0")/../../data/org.example.Kippfeld.desktop" \
    >"$XDG_DATA_HOME/applications/org.example.Kippfeld.desktop"

if [[ $platform == x11 ]]; then
    start_xvfb 1280x1024
    gnome-shell --x11 --replace >"$work/shell.log" 2>&1 &
else
    socket=kippfeld-gnome
    gnome-shell --headless --wayland --wayland-display="$socket" --virtual-monitor 1280x1024 >"$work/shell.log" 2>&1 &
    export WAYLAND_DISPLAY=$socket
fi
started_pids+=($!)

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
eventually 60 "GNOME Shell has started" shell_is 'Main.layoutManager._startingUp' false
shell 'Main.overview.hide()' >/dev/null
eventually 10 "the overview is hidden" shell_is 'Main.overview.visible' false

# A pointer and a keyboard of the shell's own. Their first events go nowhere
# until the seat has them: the pointer's answer tells.
shell 'const C = imports.gi.Clutter; const seat = C.get_default_backend().get_default_seat();
    global._kippfeldKeys = seat.create_virtual_device(C.InputDeviceType.KEYBOARD_DEVICE);
    global._kippfeldPointer = seat.create_virtual_device(C.InputDeviceType.POINTER_DEVICE); 1' >/dev/null
device='const G = imports.gi.GLib; const p = global._kippfeldPointer, k = global._kippfeldKeys;'
point_at() { shell "$device p.notify_absolute_motion(G.get_monotonic_time(), $1, $2); 1" >/dev/null; }
pointer_at() { shell_is '(([x, y]) => x + "," + y)(global.get_pointer())' "$1,$2"; }
point_at 7 7
eventually 10 "the shell's pointer works" pointer_at 7 7
click() {  # click X Y
    point_at "$1" "$2"
    shell "$device p.notify_button(G.get_monotonic_time(), 1, 1); p.notify_button(G.get_monotonic_time(), 1, 0); 1" \
        >/dev/null
}
key() {  # key CODE...: Linux key codes, pressed in turn and let go the other way round
    local js="$device" code
    for code in "$@"; do js+=" k.notify_key(G.get_monotonic_time(), $code, 1);"; done
    for ((i = $# ; i > 0; --i)); do js+=" k.notify_key(G.get_monotonic_time(), ${!i}, 0);"; done
    shell "$js 1" >/dev/null
}
readonly ALT=56 TAB=15 SPACE=57 ESC=1 KEY_T=20

# window TITLE: "x y width height focused" of the shell's window with that title.
window() {
    shell "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_title() == '$1')
        .map(w => { const r = w.get_frame_rect(); return [r.x, r.y, r.width, r.height, w.has_focus()].join(' '); })
        .join('')" | grep . || { echo "the shell has no window $1" >&2; return 1; }
}
focused() {  # focused TITLE
    local x y w h focus
    read -r x y w h focus < <(window "$1") || return 1
    [[ $focus == true ]] || { echo "$1 has not the focus" >&2; return 1; }
}
window_gone() { ! window "$1" >/dev/null 2>&1; }

# Another program has the focus, given by a click, when the dock launches the game.
# It says when it is clicked: the shell's pointer is seen to work.
cat >"$work/other.py" <<'EOF'
import gi
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk
window = Gtk.Window(title="Anderes Programm")
window.set_default_size(300, 200)
window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
window.connect("button-press-event", lambda *_: print("geklickt", flush=True))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
EOF
GDK_BACKEND=$platform /usr/bin/python3 "$work/other.py" >"$work/other.log" 2>&1 &
started_pids+=($!)
eventually 20 "another program's window appears" window "Anderes Programm" >/dev/null
read -r ox oy _ < <(window "Anderes Programm")
click $((ox + 100)) $((oy + 100))
clicked() { grep -q geklickt "$work/other.log"; }
eventually 10 "the click reaches the other program" clicked
eventually 10 "a click gives the other program the focus" focused "Anderes Programm"

shell 'imports.gi.Shell.AppSystem.get_default().lookup_app("org.example.Kippfeld.desktop")
    .launch(global.display.get_current_time_roundtrip(), -1, imports.gi.Shell.AppLaunchGpu.APP_PREF); 1' >/dev/null
eventually 30 "the launched game's window has the focus" focused Kippfeld
eventually 10 "the game takes the dock's token: the launch is complete" shell_is \
    'imports.gi.Shell.WindowTracker.get_default().get_startup_sequences().length' 0
pass "launched as the dock launches it, the game takes the keyboard and completes the launch"

read -r gx gy gw gh _ < <(window Kippfeld)
title=kippfeld4
key $ALT $KEY_T
eventually 10 "Alt+T opens the hint with the focus" focused "$title"
read -r hx hy hw hh _ < <(window "$title")
if [[ $platform == wayland ]]; then
    # Where the program cannot place its windows, the shell places a modal dialog over the window it belongs to.
    expect_hint_stands "$hx $hy $hw $hh" "$gx $gy $gw $gh" inside "over the game"
else
    # On X11 the program centres it on the work area, below the shell's top bar.
    work_area=$(shell '(r => [r.x, r.y, r.width, r.height].join(" "))(global.workspace_manager
        .get_active_workspace().get_work_area_all_monitors())')
    expect_hint_stands "$hx $hy $hw $hh" "$work_area" middle "at the centre of the work area"
fi

# A board cell at the top left, well away from the hint.
click $((gx + 30)) $((gy + gh - 441 + 30))
eventually 10 "the click reaches the shell" pointer_at $((gx + 30)) $((gy + gh - 441 + 30))
focused "$title" || fail "a click on the game took the focus from the hint"
key $ESC
eventually 10 "Esc closes the hint" window_gone "$title"
pass "a click on the game while the hint is open leaves it the focus, and Esc closes it"

key $ALT $KEY_T
eventually 10 "Alt+T opens the hint again, without a click" focused "$title"
key $ESC
eventually 10 "Esc closes it" window_gone "$title"
# The focus is back on "&Start", which had it: Tab takes it to "&Ende", and Space ends the game.
key $TAB
key $SPACE
ended() { [[ -s "$work/exit" ]]; }
eventually 20 "the game ends" ended
[[ "$(cat "$work/exit")" == 0 ]] || fail "the game ended with exit code $(cat "$work/exit")"
pass "after the hint the keys reach the game at once: Tab and Space on \"&Ende\" end it with exit code 0"
