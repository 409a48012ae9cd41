#include "windowstates.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace toolkit {
namespace {

// Takes a window back to its size once it is in a state that enlarges it. A
// widget learns of a state the window system puts it in when it is in force,
// where its window learns of one it asks for at once; a compositor ignores a
// change back that comes before its own is in force (Weston, GNOME's Mutter).
class KeepUnmaximised final : public QObject {
public:
    explicit KeepUnmaximised(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* const window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::WindowStateChange &&
            window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            QTimer::singleShot(0, window, [window] { window->showNormal(); });
        }
        return false;
    }
};

}  // namespace

void keepUnmaximised(QWidget& window)
{
    new KeepUnmaximised(window);
}

}  // namespace toolkit
