// The toolkit's own: GNOME's shell extension, which marks a dialog modal for
// GNOME Shell before Qt 6.8, in a module of its own that the toolkit loads
// only on Wayland, where Qt has loaded the Wayland client library already:
// linked into the program, that library would load on X11 too.
#pragma once

struct wl_display;
struct wl_surface;

// Marks the surface modal where the compositor offers the extension: GNOME
// then places it over its parent and keeps the focus on it while it is open.
// Once the compositor has given the surface its role, before its first picture.
extern "C" void toolkitMarkModalOnGnome(wl_display* connection, wl_surface* surface);
