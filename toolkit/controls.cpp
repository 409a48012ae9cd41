/*
 * Builds the simple controls from Qt widgets, handing each new widget to Control, which owns and
 * places it. Methods that need more than a plain QWidget cast widget() back to the type their
 * constructor made. Buttons carry most of the behaviour: a mouse click, an access key or a bare
 * letter all end in Qt's clicked signal, which calls onClick.
 */
#include "controls.h"

#include "convert.h"

#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace toolkit {
namespace {

class ButtonWidget final : public QPushButton {
public:
    ButtonWidget(QWidget* parent, Button& button) : QPushButton(parent), button_(button)
    {
        setAutoDefault(true);  // Enter clicks the focused button
        // onClick is looked up at each click, so it may be set or replaced after construction; an
        // empty one makes the click do nothing.
        connect(this, &QPushButton::clicked, this, [this] {
            if (button_.onClick) {
                button_.onClick();
            }
        });
    }

    // Qt's access key is Alt with the letter as typed without Shift; the player
    // may hold Shift too.
    void setCaption(const QString& caption)
    {
        setText(caption);
        const QKeySequence accessKey = QKeySequence::mnemonic(caption);
        if (!accessKey.isEmpty()) {
            // setText has already registered the plain access key. For "&New" that is Alt+N, and
            // this adds Alt+Shift+N.
            grabShortcut(QKeyCombination(accessKey[0].keyboardModifiers() | Qt::ShiftModifier, accessKey[0].key()));
        }
    }

protected:
    // Qt clicks a button for its Alt access key only after a short animation;
    // the player expects the command at once.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            click();
            return true;
        }
        return QPushButton::event(event);
    }

    // Buttons take no typed characters, so a letter alone acts as an access key.
    void keyPressEvent(QKeyEvent* event) override
    {
        // Shift is masked out, so "n" and "N" both count. Keys without text, such as the arrows,
        // go on to Qt's own handling, as does a character that matches no button, such as the
        // space.
        const bool plainLetter =
            (event->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier && !event->text().isEmpty();
        if (plainLetter) {
            for (QPushButton* other : window()->findChildren<QPushButton*>()) {
                const QKeySequence accessKey = QKeySequence::mnemonic(other->text());
                // Key codes are the same for small and capital letters; if two captions share a
                // letter, the first button found wins.
                if (!accessKey.isEmpty() && accessKey[0].key() == event->key()) {
                    other->click();
                    return;
                }
            }
        }
        QPushButton::keyPressEvent(event);
    }

private:
    Button& button_;
};

QFrame* raisedPanel(QWidget* parent)
{
    auto* const frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    // Without this the background colour that Label::setColor puts in the palette would not be
    // painted.
    frame->setAutoFillBackground(true);
    return frame;
}

QLabel* opaqueLabel(const std::string& caption, QWidget* parent)
{
    auto* const label = new QLabel(toQString(caption), parent);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

}  // namespace

Panel::Panel(Control& parent, Bounds bounds) : Control(raisedPanel(parent.widget()), bounds)
{
}

GroupBox::GroupBox(Control& parent, Bounds bounds, const std::string& caption)
    : Control(new QGroupBox(toQString(caption), parent.widget()), bounds)
{
}

Label::Label(Control& parent, Bounds bounds, const std::string& caption)
    : Control(opaqueLabel(caption, parent.widget()), bounds)
{
}

std::string Label::caption() const
{
    return static_cast<const QLabel&>(*widget()).text().toStdString();
}

void Label::setCaption(const std::string& caption)
{
    auto& label = static_cast<QLabel&>(*widget());
    label.setText(toQString(caption));
    // The size given at construction lasts until here; resize keeps the top-left corner in place.
    label.resize(label.sizeHint());
}

void Label::setColor(Color background)
{
    QPalette palette = widget()->palette();
    palette.setColor(QPalette::Window, toQColor(background));
    widget()->setPalette(palette);
}

void Label::setCentred()
{
    static_cast<QLabel&>(*widget()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// The widget gets a reference to a Button still under construction, so it may only store it;
// onClick is first read at a click.
Button::Button(Control& parent, Bounds bounds, const std::string& caption)
    : Control(new ButtonWidget(parent.widget(), *this), bounds)
{
    static_cast<ButtonWidget&>(*widget()).setCaption(toQString(caption));
}

std::string Button::caption() const
{
    // The '&' of the access key is still in the text returned.
    return static_cast<const QPushButton&>(*widget()).text().toStdString();
}

}  // namespace toolkit
