#!/usr/bin/python3
"""Another program beside the game, a GTK window titled "Anderes Programm",
which says "geklickt" on its output when it is clicked."""
import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

window = Gtk.Window(title="Anderes Programm")
window.set_default_size(300, 200)
window.add_events(Gdk.EventMask.BUTTON_PRESS_MASK)
window.connect("button-press-event", lambda *_: print("geklickt", flush=True))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
