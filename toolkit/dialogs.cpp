#include "dialogs.h"

#include "application.h"
#include "controls.h"
#include "windowstates.h"

#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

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
    // A dialog of the main window: window managers keep it above the game and
    // off the task list, and offer no way to hide it while it holds the game.
    QWidget* const owner = mainForm() ? mainForm()->widget() : nullptr;
    CentredMessageBox box(kind == MessageKind::Information ? QMessageBox::Information : QMessageBox::NoIcon,
        QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok, owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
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
