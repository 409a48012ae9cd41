// What X11 window managers are told of a modal dialog, beyond what Qt tells them.
#include "windowsystem.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace toolkit {
namespace {

struct Atoms {
    xcb_atom_t state;
    xcb_atom_t skipTaskbar;
    xcb_atom_t shaded;
    xcb_atom_t focused;
    xcb_atom_t frameExtents;
};

// Looked up once for the program, all in one round trip.
const Atoms& atoms(xcb_connection_t* connection)
{
    static const Atoms found = [connection] {
        const auto ask = [connection](
                             const char* name) { return xcb_intern_atom(connection, 0, std::strlen(name), name); };
        const auto answer = [connection](xcb_intern_atom_cookie_t cookie) {
            const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
                xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
            return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        };
        const xcb_intern_atom_cookie_t state = ask("_NET_WM_STATE");
        const xcb_intern_atom_cookie_t skipTaskbar = ask("_NET_WM_STATE_SKIP_TASKBAR");
        const xcb_intern_atom_cookie_t shaded = ask("_NET_WM_STATE_SHADED");
        const xcb_intern_atom_cookie_t focused = ask("_NET_WM_STATE_FOCUSED");
        const xcb_intern_atom_cookie_t frameExtents = ask("_NET_FRAME_EXTENTS");
        return Atoms{answer(state), answer(skipTaskbar), answer(shaded), answer(focused), answer(frameExtents)};
    }();
    return found;
}

bool holds(const std::vector<xcb_atom_t>& state, xcb_atom_t atom)
{
    return std::ranges::find(state, atom) != state.end();
}

// The dialog kept off the task bar, given the focus whenever its owner gets
// it, never left rolled up with the focus, and told when the window manager frames it.
class X11ModalSession final : public ModalSession, public QAbstractNativeEventFilter {
public:
    X11ModalSession(QWidget& owner, QDialog& dialog, xcb_connection_t* connection)
        : ModalSession(owner, dialog), connection_(connection), ownerWindow_(static_cast<xcb_window_t>(owner.winId())),
          dialogWindow_(static_cast<xcb_window_t>(dialog.winId()))
    {
        keepOffTaskbar();
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11ModalSession() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & ~0x80) {
        case XCB_FOCUS_IN:
            handFocusOn(*static_cast<const xcb_focus_in_event_t*>(message));
            break;
        case XCB_PROPERTY_NOTIFY:
            propertyChanged(*static_cast<const xcb_property_notify_event_t*>(message));
            break;
        }
        return false;
    }

private:
    // Qt keeps to itself that the owner's window got the focus while a modal
    // dialog blocks it, and asks the window manager to hand it on, which KWin
    // declines: the dialog takes it then, as a client that has the focus may.
    void handFocusOn(const xcb_focus_in_event_t& focus)
    {
        if (focus.event != ownerWindow_ || focus.mode != XCB_NOTIFY_MODE_NORMAL ||
            focus.detail == XCB_NOTIFY_DETAIL_POINTER) {
            return;
        }
        if (dialog_.isMinimized()) {
            // Shown again, it takes the focus once the window manager has mapped it.
            bringBack();
        } else if (holds(dialogState(), atoms(connection_).shaded)) {
            rollDown();
        } else {
            xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, dialogWindow_, XCB_CURRENT_TIME);
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(connection_, dialogWindow_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        }
    }

    // The window manager's state of the dialog: shaded, focused, ...
    std::vector<xcb_atom_t> dialogState() const
    {
        const Atoms& names = atoms(connection_);
        const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, dialogWindow_, names.state, XCB_ATOM_ATOM, 0, 32), nullptr),
            &std::free);
        if (!reply) {
            return {};
        }
        const auto* const states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
        return {states, states + count};
    }

    // Rolled up to its title bar, the dialog has no room for the keys. Asked as
    // EWMH has a program ask: a message to the root window, from an application.
    void rollDown()
    {
        const Atoms& names = atoms(connection_);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = dialogWindow_;
        message.type = names.state;
        message.data.data32[0] = 0;  // remove
        message.data.data32[1] = names.shaded;
        message.data.data32[3] = 1;  // from an application
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_send_event(connection_, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message));
        dialog_.activateWindow();
    }

    void propertyChanged(const xcb_property_notify_event_t& change)
    {
        if (change.window != dialogWindow_) {
            return;
        }
        const Atoms& names = atoms(connection_);
        if (change.atom == names.frameExtents && onFrameChanged) {
            // Told once Qt has read the new frame as well.
            QMetaObject::invokeMethod(this, onFrameChanged, Qt::QueuedConnection);
        } else if (change.atom == names.state) {
            const std::vector<xcb_atom_t> state = dialogState();
            // KWin and xfwm4 keep a rolled-up window active, the keys going to
            // its title bar, and hand it a click on its owner as well.
            if (holds(state, names.shaded) && holds(state, names.focused)) {
                rollDown();
            }
        }
    }

    // Some window managers, IceWM among them, list every dialog as a task of
    // its own unless it asks not to be; the dialog belongs to its owner's task.
    // Set before the dialog is mapped, where window managers read it; Qt keeps it.
    void keepOffTaskbar()
    {
        const Atoms& names = atoms(connection_);
        xcb_change_property(
            connection_, XCB_PROP_MODE_APPEND, dialogWindow_, names.state, XCB_ATOM_ATOM, 32, 1, &names.skipTaskbar);
    }

    xcb_connection_t* connection_;
    xcb_window_t ownerWindow_;
    xcb_window_t dialogWindow_;
};

}  // namespace

std::unique_ptr<ModalSession> startModalSessionOnX11(QWidget& owner, QDialog& dialog)
{
    auto* const x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return std::make_unique<X11ModalSession>(owner, dialog, x11->connection());
}

}  // namespace toolkit
