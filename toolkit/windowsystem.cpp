#include "windowsystem.h"

#include "devicepixels.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

namespace toolkit {

ModalSession::ModalSession(QWidget& owner, QDialog& dialog) : owner_(owner), dialog_(dialog)
{
}

// Also where the window system would leave the focus nowhere.
void ModalSession::closed()
{
    owner_.activateWindow();
}

void ModalSession::bringBack()
{
    if (dialog_.isMinimized()) {
        dialog_.showNormal();
    }
    dialog_.activateWindow();
}

FocusFollowingSession::FocusFollowingSession(QWidget& owner, QDialog& dialog) : ModalSession(owner, dialog)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus && focus == owner_.windowHandle()) {
            bringBack();
        }
    });
}

namespace {

// Qt's Wayland platform has a name for each way it draws: "wayland", "wayland-egl", ...
bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace

std::unique_ptr<ModalSession> startModalSession(QWidget& owner, QDialog& dialog)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        return startModalSessionOnX11(owner, dialog);
    }
    if (onWayland()) {
        return startModalSessionOnWayland(owner, dialog);
    }
    return std::make_unique<FocusFollowingSession>(owner, dialog);
}

// X11 windows, and pictures on other platforms, come in whole device pixels
// of the window's own size, shown unscaled.
QSize windowSizeFor(const QWidget& window, QSize client)
{
    if (!onWayland()) {
        return client;
    }
    const qreal ratio = window.devicePixelRatioF();
    return {wholeDeviceLength(client.width(), ratio), wholeDeviceLength(client.height(), ratio)};
}

}  // namespace toolkit
