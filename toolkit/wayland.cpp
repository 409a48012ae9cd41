// What Wayland compositors are told of a modal dialog and of the launch,
// beyond what Qt tells them, and how long Qt waits for their frames.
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
// Until Qt 6.8 (Debian 12): from then on Qt marks a modal dialog for the
// compositor itself, through xdg-dialog; before, GNOME learns it only through
// its shell extension, which places the dialog over its parent and keeps the
// focus on it while it is open.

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
    explicit MarkModalOnFirstExposure(QDialog& dialog) : QObject(&dialog)
    {
        dialog.windowHandle()->installEventFilter(this);
    }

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

class WaylandModalSession final : public FocusFollowingSession {
public:
    WaylandModalSession(QWidget& owner, QDialog& dialog) : FocusFollowingSession(owner, dialog)
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        dialog.winId();  // makes the window, whose surface Qt shows later
        new MarkModalOnFirstExposure(dialog);
#endif
    }

    // A compositor hands the focus to a window that asks for it with a token
    // from the window that has the keyboard: the owner asks while the dialog
    // still has it, with the input that answered it. Weston and GNOME's Mutter
    // give the focus back to the owner by themselves; KWin needs the request.
    void answered() override
    {
        owner_.activateWindow();
    }
    void closed() override
    {
    }
};

}  // namespace

std::unique_ptr<ModalSession> startModalSessionOnWayland(QWidget& owner, QDialog& dialog)
{
    return std::make_unique<WaylandModalSession>(owner, dialog);
}

// On Wayland Qt looks for the launcher's token as XDG_ACTIVATION_TOKEN, while
// GNOME 43 hands it over as DESKTOP_STARTUP_ID, the name X11 has for it, and
// where Qt's X11 platform looks for it.
void takeLaunchersToken()
{
    if (!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN") && qEnvironmentVariableIsSet("DESKTOP_STARTUP_ID")) {
        qputenv("XDG_ACTIVATION_TOKEN", qgetenv("DESKTOP_STARTUP_ID"));
    }
}

// Qt takes a window whose frame the compositor has not drawn within 100 ms
// for hidden, and while it does, it applies a new size from the compositor
// without telling it the window's new geometry, which the compositor then
// keeps: a window taken back from maximised stays maximised in the shell's
// eyes. On a machine kept busy, GNOME Shell is that late with every frame.
void waitForBusyCompositors()
{
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT")) {
        qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "1000");
    }
}

}  // namespace toolkit
