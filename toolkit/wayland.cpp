#include "wayland.h"

#include "gtk-shell-client-protocol.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>

namespace toolkit {
namespace {

void* nativeResource(const char* name, QWindow* window)
{
    QPlatformNativeInterface* const native = QGuiApplication::platformNativeInterface();
    return window ? native->nativeResourceForWindow(name, window) : native->nativeResourceForIntegration(name);
}

// Marks the surface modal through GNOME's shell extension, if the compositor
// offers it. The extension is bound on a queue of its own in Qt's connection,
// for the moment it takes, so that Qt's own event handling never sees it.
void setModal(wl_display* connection, wl_surface* surface)
{
    wl_event_queue* const queue = wl_display_create_queue(connection);
    auto* const display = static_cast<wl_display*>(wl_proxy_create_wrapper(connection));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(display), queue);
    wl_registry* const registry = wl_display_get_registry(display);
    gtk_shell1* shell = nullptr;
    static const wl_registry_listener listener{
        .global =
            [](void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
                if (std::strcmp(interface, gtk_shell1_interface.name) == 0) {
                    *static_cast<gtk_shell1**>(data) =
                        static_cast<gtk_shell1*>(wl_registry_bind(registry, name, &gtk_shell1_interface, 1));
                }
            },
        .global_remove = [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry_add_listener(registry, &listener, &shell);
    wl_display_roundtrip_queue(connection, queue);
    if (shell) {
        // The compositor keeps the mark for as long as the surface lives.
        gtk_surface1* const gtkSurface = gtk_shell1_get_gtk_surface(shell, surface);
        gtk_surface1_set_modal(gtkSurface);
        gtk_surface1_destroy(gtkSurface);
        gtk_shell1_destroy(shell);
    }
    wl_registry_destroy(registry);
    wl_proxy_wrapper_destroy(display);
    wl_display_flush(connection);
    wl_event_queue_destroy(queue);
}

}  // namespace

void markModal(QWidget& dialog)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        return;
    }
    dialog.winId();  // makes the window, whose surface Qt shows later
    // The surface has its role once the compositor has sent its first size,
    // and the mark must come before its first picture, for the compositor to
    // place it: at its first exposure, before Qt paints.
    class MarkOnFirstExposure final : public QObject {
    public:
        using QObject::QObject;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Expose) {
                auto* const window = static_cast<QWindow*>(watched);
                auto* const connection = static_cast<wl_display*>(nativeResource("wl_display", nullptr));
                auto* const surface = static_cast<wl_surface*>(nativeResource("surface", window));
                if (connection && surface) {
                    setModal(connection, surface);
                }
                deleteLater();
                window->removeEventFilter(this);
            }
            return false;
        }
    };
    dialog.windowHandle()->installEventFilter(new MarkOnFirstExposure(&dialog));
}

}  // namespace toolkit
