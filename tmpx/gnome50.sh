#!/usr/bin/env bash
source tests/window/lib.sh
source tests/window/desktops/gnome.sh wayland
eval "$(declare -f desktop_start | sed '/point_at 7 7/,/pointer works/d')"
desktop_start
try() { echo "== $1"; shell "$devices $1; 1" >/dev/null; sleep 0.5; shell '(([x, y]) => x + "," + y)(global.get_pointer())'; sleep 0.5; shell '(([x, y]) => x + "," + y)(global.get_pointer())'; }
try 'p.notify_absolute_motion(G.get_monotonic_time(), 200, 300)'
try 'p.notify_absolute_motion(G.get_monotonic_time(), 400, 500)'
try 'p.notify_absolute_motion(G.get_monotonic_time(), 100, 100)'
try 'p.notify_absolute_motion(G.get_monotonic_time(), 100, 100)'
try 'p.notify_absolute_motion(G.get_monotonic_time(), 640, 100)'
try 'p.notify_absolute_motion(G.get_monotonic_time(), 640, 100); p.notify_absolute_motion(G.get_monotonic_time(), 640, 100)'
