// What Wayland compositors are told of a modal dialog and of the launch,
// beyond what Qt tells them, and how long Qt waits for their frames.
#include "windowsystem.h"

#include <QDialog>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include "gnome_modal.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibrary>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>
#endif

namespace toolkit {
namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Until Qt 6.8 (Debian 12): from then on Qt marks a modal dialog for the
// compositor itself, through xdg-dialog; before, GNOME learns it only through
// its shell extension (gnome_modal.h).

void* nativeResource(const char* name, QWindow* window)
{
    QPlatformNativeInterface* const native = QGuiApplication::platformNativeInterface();
    return window ? native->nativeResourceForWindow(name, window) : native->nativeResourceForIntegration(name);
}

// The extension's module, loaded once, from where it is installed beside the
// program; null where it cannot be loaded. A QLibrary leaves its library loaded.
decltype(&toolkitMarkModalOnGnome) gnomeModalMark()
{
    static const auto mark = [] {
        QLibrary module(QCoreApplication::applicationDirPath() + QLatin1String("/" TOOLKIT_GNOME_MODAL_MODULE));
        return reinterpret_cast<decltype(&toolkitMarkModalOnGnome)>(module.resolve("toolkitMarkModalOnGnome"));
    }();
    return mark;
}

// The mark must come once the compositor has given the surface its role and
// before its first picture, for the compositor to place it: at the window's
// first exposure, before Qt paints.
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
            if (const auto mark = connection && surface ? gnomeModalMark() : nullptr) {
                mark(connection, surface);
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
