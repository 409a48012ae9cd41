#include "windowstates.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace toolkit {

void keepUnmaximised(QWidget& window)
{
    QObject::connect(window.windowHandle(), &QWindow::windowStateChanged, &window, [&window](Qt::WindowState state) {
        if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
            // Once the new state is in force: Weston ignores a change back that comes before.
            QTimer::singleShot(0, &window, [&window] { window.showNormal(); });
        }
    });
}

}  // namespace toolkit
