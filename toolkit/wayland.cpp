// What Wayland compositors are told of a message, beyond what Qt tells them.
#include "windowsystem.h"

#include <QDialog>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include "gtk-shell-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <cstring>
#endif

namespace toolkit {
namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// From Qt 6.8 on Qt marks a modal dialog for the compositor itself, through
// xdg-dialog; before, GNOME learns it only through its shell extension, which
// places the dialog over its parent and keeps the focus on it while it is open.

void* nativeResource(const char* name, QWindow* window)
{
    QPlatformNativeInterface* const native = QGuiApplication::platformNativeInterface();
    return window ? native->nativeResourceForWindow(name, window) : native->nativeResourceForIntegration(name);
}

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

// The mark must come once the compositor has given the surface its role and
// before its first picture, for the compositor to place it: at the window's
// first exposure, before Qt paints. The compositor keeps it with the window.
class MarkModalOnFirstExposure final : public QObject {
public:
    explicit MarkModalOnFirstExposure(QDialog& box) : QObject(&box) { box.windowHandle()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose) {
            auto* const window = static_cast<QWindow*>(watched);
            window->removeEventFilter(this);
            auto* const connection = static_cast<wl_display*>(nativeResource("wl_display", nullptr));
            auto* const surface = static_cast<wl_surface*>(nativeResource("surface", window));
            if (gtk_shell1* const shell = connection && surface ? gnomeShell(connection) : nullptr) {
                gtk_surface1* const gtkSurface = gtk_shell1_get_gtk_surface(shell, surface);
                gtk_surface1_set_modal(gtkSurface);
                gtk_surface1_release(gtkSurface);
                wl_display_flush(connection);
            }
        }
        return false;
    }
};
#endif

class WaylandHold final : public FocusFollowingHold {
public:
    WaylandHold(QWidget& game, QDialog& box) : FocusFollowingHold(game, box)
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        box.winId();  // makes the window, whose surface Qt shows later
        new MarkModalOnFirstExposure(box);
#endif
    }

    // A compositor hands the focus to a window that asks for it with a token
    // from the window that has the keyboard: the game asks while the box
    // still has it, with the input that answered it.
    void answered() override
    {
        game_.activateWindow();
    }
    void closed() override
    {
    }
};

}  // namespace

std::unique_ptr<MessageHold> holdGameOnWayland(QWidget& game, QDialog& box)
{
    return std::make_unique<WaylandHold>(game, box);
}

}  // namespace toolkit
