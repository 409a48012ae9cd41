#!/usr/bin/python3
"""The game's windows as its Wayland protocol log tells them: for each window
still there, a line "TITLE|WIDTH HEIGHT|FOCUSED|PARENT", FOCUSED "true" where
the keyboard is on it, PARENT the title of the window it is a dialog of.

  weston_windows.py LOG    the game's output with WAYLAND_DEBUG=1
"""
import re
import sys

# libwayland writes interface@id, from version 1.23 interface#id.
ID = r"[@#](\d+)"
surfaces, toplevel_surface, titles, sizes, parents = {}, {}, {}, {}, {}
focus = None
for line in open(sys.argv[1], errors="replace"):
    if m := re.search(r"get_xdg_surface\(new id xdg_surface" + ID + r", wl_surface" + ID, line):
        surfaces[m[1]] = m[2]
    elif m := re.search(r"xdg_surface" + ID + r"\.get_toplevel\(new id xdg_toplevel" + ID, line):
        toplevel_surface[m[2]] = m[1]
        titles[m[2]] = ""
    elif m := re.search(r"xdg_toplevel" + ID + r'\.set_title\("(.*)"\)', line):
        titles[m[1]] = m[2]
    elif m := re.search(r"xdg_toplevel" + ID + r"\.set_parent\(xdg_toplevel" + ID, line):
        parents[m[1]] = m[2]
    elif m := re.search(r"xdg_toplevel" + ID + r"\.destroy\(\)", line):
        titles.pop(m[1], None)
    elif m := re.search(r"xdg_surface" + ID + r"\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)", line):
        sizes[m[1]] = f"{m[2]} {m[3]}"
    elif m := re.search(r"wl_keyboard" + ID + r"\.enter\(\d+, wl_surface" + ID, line):
        focus = m[2]
    elif re.search(r"wl_keyboard" + ID + r"\.leave\(", line):
        focus = None
for toplevel, title in titles.items():
    xdg_surface = toplevel_surface[toplevel]
    focused = surfaces.get(xdg_surface) == focus
    parent = titles.get(parents.get(toplevel), "")
    print(f"{title}|{sizes.get(xdg_surface, '0 0')}|{str(focused).lower()}|{parent}")
