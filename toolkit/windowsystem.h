// The toolkit's own: what the window system is told of a message that holds
// the game, beyond what Qt tells it of a modal dialog. Each platform whose
// window system needs more has a room of its own: x11.cpp, wayland.cpp.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace toolkit {

// Lives from before the box is first shown to after it has closed. While the
// box is open, whatever gives the game the focus (a click, Alt+Tab, a task
// bar) hands it on to the box, brought back first where it was minimised.
class MessageHold : public QObject {
public:
    MessageHold(QWidget& game, QDialog& box);

    // The box is answered and about to close, still with the keyboard.
    virtual void answered() { }
    // The box has closed: the keys go back to the game, to the control that had them.
    virtual void closed();

    // Runs where a window manager puts its frame around the box once it is
    // shown, or changes it: the box's size as seen has changed.
    std::function<void()> onFrameChanged;

protected:
    // Brings the box back where it was minimised, and gives it the focus.
    void bringBack();

    QWidget& game_;
    QDialog& box_;
};

// Hands the focus on as Qt tells that the game got it, which Qt does on every
// platform but X11.
class FocusFollowingHold : public MessageHold {
public:
    FocusFollowingHold(QWidget& game, QDialog& box);
};

// The hold for the platform Qt runs on, set up before the box is first shown.
// The box's window flags must be final: a change of them makes a new window,
// which the platform would not know.
std::unique_ptr<MessageHold> holdGame(QWidget& game, QDialog& box);

std::unique_ptr<MessageHold> holdGameOnX11(QWidget& game, QDialog& box);
std::unique_ptr<MessageHold> holdGameOnWayland(QWidget& game, QDialog& box);

}  // namespace toolkit
