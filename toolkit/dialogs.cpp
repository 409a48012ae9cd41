#include "dialogs.h"

#include "application.h"
#include "controls.h"
#include "wayland.h"
#include "windowstates.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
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

// On X11 Qt keeps to itself that the game's window got the focus while a box
// holds the game, and asks the window manager to hand it on, which KWin
// declines: the box takes it then, as a client that has the focus may.
class HandFocusOn final : public QAbstractNativeEventFilter {
public:
    HandFocusOn(const QWidget& game, const QWidget& box) : game_(game.winId()), box_(box.winId())
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~HandFocusOn() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    HandFocusOn(const HandFocusOn&) = delete;
    HandFocusOn& operator=(const HandFocusOn&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (type != "xcb_generic_event_t" || !x11) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & ~0x80) == XCB_FOCUS_IN) {
            const auto* focus = static_cast<const xcb_focus_in_event_t*>(message);
            if (focus->event == game_ && focus->mode == XCB_NOTIFY_MODE_NORMAL &&
                focus->detail != XCB_NOTIFY_DETAIL_POINTER) {
                xcb_set_input_focus(x11->connection(), XCB_INPUT_FOCUS_PARENT, box_, XCB_CURRENT_TIME);
                const std::uint32_t above = XCB_STACK_MODE_ABOVE;
                xcb_configure_window(x11->connection(), box_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            }
        }
        return false;
    }

private:
    WId game_;
    WId box_;
};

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
    markModal(box);
    // The game takes no input while the box is open: whatever gives it the
    // focus (a click, Alt+Tab, a task bar) hands the focus on to the box,
    // which the window system raises and, where it was minimised, restores.
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &box, [&box, owner](QWindow* focus) {
        if (owner && focus == owner->windowHandle()) {
            box.activateWindow();
        }
    });
    const std::optional<HandFocusOn> handFocusOn =
        owner ? std::optional<HandFocusOn>(std::in_place, *owner, box) : std::nullopt;
    box.exec();
    // The keys go back to the game at once, to the control that had them,
    // also where the window system would leave the focus nowhere.
    if (owner) {
        owner->activateWindow();
    }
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
