#include "dialogs.h"

#include "application.h"
#include "controls.h"
#include "windowstates.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace toolkit {
namespace {

MessageSink& sink()
{
    static MessageSink current;
    return current;
}

// Qt centres a box over its parent; these stand at the centre of the parent's screen.
class CentredMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
        keepUnmaximised(*this);
        // The box holds the game until it is closed, so it may not go out of
        // sight: minimising it, where a title bar offers that, closes it.
        connect(windowHandle(), &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state == Qt::WindowMinimized) {
                close();
            }
        });
    }
};

// Some window managers, IceWM among them, list every dialog as a task of its
// own unless it asks not to be; the box belongs to the game's task. Wayland
// has no such request: there the compositor goes by the box's parent.
void keepOffTaskbar(QWidget& box)
{
    auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection()) {
        return;
    }
    xcb_connection_t* const connection = x11->connection();
    const auto atom = [connection](const char* name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    // Set before the box is mapped, where window managers read it; Qt keeps it.
    const xcb_atom_t skipTaskbar = atom("_NET_WM_STATE_SKIP_TASKBAR");
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(box.winId()), atom("_NET_WM_STATE"),
        XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
}

void show(MessageKind kind, const std::string& title, const std::string& text)
{
    // After a request to end, a message would only flash up and vanish.
    if (terminated()) {
        return;
    }
    if (sink()) {
        sink()(kind, title, text);
        return;
    }
    // A dialog of the main window, which window managers keep above the game.
    QWidget* const owner = mainForm() ? mainForm()->widget() : nullptr;
    CentredMessageBox box(kind == MessageKind::Information ? QMessageBox::Information : QMessageBox::NoIcon,
        QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);  // which sets the flags of a plain dialog: so these come after
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    keepOffTaskbar(box);
    box.exec();
}

}  // namespace

void showMessage(const std::string& text)
{
    show(MessageKind::Plain, applicationTitle(), text);
}

void showInformation(const std::string& text)
{
    show(MessageKind::Information, "Informationen", text);
}

MessageSink replaceMessageSink(MessageSink replacement)
{
    return std::exchange(sink(), std::move(replacement));
}

}  // namespace toolkit
