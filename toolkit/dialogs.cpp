#include "dialogs.h"

#include "application.h"
#include "form.h"
#include "windowstates.h"
#include "windowsystem.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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
    CentredMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, title, text, buttons, parent)
    {
        // Until Qt 6.8 (Debian 12) Qt closes a box whose button was clicked
        // without done(), from then on through it.
        connect(this, &QMessageBox::buttonClicked, this, [this] { answer(); });
        keepUnmaximised(*this);
    }

    // Told when the box is answered; tells when the window system framed the box anew.
    void setModalSession(ModalSession* session)
    {
        session_ = session;
        if (session_) {
            session_->onFrameChanged = [this] { centre(); };
        }
    }

    // Also its close box's way.
    void done(int result) override
    {
        answer();
        QMessageBox::done(result);
    }

protected:
    // Placed where it first shows; brought back from minimised, it stays where the player put it.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        if (!placed_) {
            centre();
            placed_ = true;
        }
    }

private:
    // The frame as seen, where the window system has put one around the box.
    // Its margins are the window's, which Qt learns as the window system tells.
    void centre()
    {
        const QMargins margins = windowHandle()->frameMargins();
        QRect frame(QPoint(), size().grownBy(margins));
        frame.moveCenter((parentWidget() ? parentWidget() : this)->screen()->availableGeometry().center());
        setGeometry(QRect(frame.topLeft() + QPoint(margins.left(), margins.top()), size()));
    }

    void answer()
    {
        if (session_ && !answered_) {
            answered_ = true;
            session_->answered();
        }
    }

    ModalSession* session_ = nullptr;
    bool answered_ = false;
    bool placed_ = false;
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
    const std::unique_ptr<ModalSession> session = owner ? startModalSession(*owner, box) : nullptr;
    box.setModalSession(session.get());
    box.exec();
    if (session) {
        session->closed();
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
