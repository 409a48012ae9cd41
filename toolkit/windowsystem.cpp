#include "windowsystem.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

namespace toolkit {

MessageHold::MessageHold(QWidget& game, QDialog& box) : game_(game), box_(box)
{
}

// Also where the window system would leave the focus nowhere.
void MessageHold::closed()
{
    game_.activateWindow();
}

void MessageHold::bringBack()
{
    if (box_.isMinimized()) {
        box_.showNormal();
    }
    box_.activateWindow();
}

FocusFollowingHold::FocusFollowingHold(QWidget& game, QDialog& box) : MessageHold(game, box)
{
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus && focus == game_.windowHandle()) {
            bringBack();
        }
    });
}

std::unique_ptr<MessageHold> holdGame(QWidget& game, QDialog& box)
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        return holdGameOnX11(game, box);
    }
    // Qt's Wayland platform has a name for each way it draws: "wayland", "wayland-egl", ...
    if (platform.startsWith(QLatin1String("wayland"))) {
        return holdGameOnWayland(game, box);
    }
    return std::make_unique<FocusFollowingHold>(game, box);
}

}  // namespace toolkit
