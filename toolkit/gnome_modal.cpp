#include "gnome_modal.h"

#include "gtk-shell-client-protocol.h"

#include <wayland-client.h>

#include <cstdint>
#include <cstring>

namespace {

// The extension, looked up once for the program, in the version that can
// release what it makes, or null where the compositor does not offer it. The
// lookup takes a round trip on a queue of its own, which Qt's event handling
// never sees; the extension's objects then live on Qt's queue, which drops
// their events, as they have no listeners.
gtk_shell1* gnomeShell(wl_display* connection)
{
    static gtk_shell1* const shell = [connection] {
        wl_event_queue* const queue = wl_display_create_queue(connection);
        auto* const display = static_cast<wl_display*>(wl_proxy_create_wrapper(connection));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue);
        wl_registry* const registry = wl_display_get_registry(display);
        gtk_shell1* found = nullptr;
        static const wl_registry_listener listener{
            .global =
                [](void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                    std::uint32_t version) {
                    if (std::strcmp(interface, gtk_shell1_interface.name) == 0 &&
                        version >= GTK_SURFACE1_RELEASE_SINCE_VERSION) {
                        *static_cast<gtk_shell1**>(data) = static_cast<gtk_shell1*>(wl_registry_bind(
                            registry, name, &gtk_shell1_interface, GTK_SURFACE1_RELEASE_SINCE_VERSION));
                    }
                },
            .global_remove = [](void*, wl_registry*, std::uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, &found);
        wl_display_roundtrip_queue(connection, queue);
        if (found) {
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(found), nullptr);
        }
        wl_registry_destroy(registry);
        wl_proxy_wrapper_destroy(display);
        wl_event_queue_destroy(queue);
        return found;
    }();
    return shell;
}

}  // namespace

// The compositor keeps the mark with the window.
extern "C" __attribute__((visibility("default"))) void toolkitMarkModalOnGnome(
    wl_display* connection, wl_surface* surface)
{
    if (gtk_shell1* const shell = gnomeShell(connection)) {
        gtk_surface1* const gtkSurface = gtk_shell1_get_gtk_surface(shell, surface);
        gtk_surface1_set_modal(gtkSurface);
        gtk_surface1_release(gtkSurface);
        wl_display_flush(connection);
    }
}
