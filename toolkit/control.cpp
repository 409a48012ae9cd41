/*
 * Binds each control to one Qt widget for its whole life: the constructor places the widget, the
 * destructor deletes it, and the methods between pass plain values to and from it.
 */
#include "control.h"

#include "convert.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace toolkit {

Control::Control(QWidget* widget, Bounds bounds) : widget_(widget)
{
    widget_->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
}

Control::~Control()
{
    // Children first: each deletes its own widget and so leaves ours.
    children_.clear();
    // Qt takes a deleted widget out of its parent's list, so the parent widget will not delete it
    // a second time.
    delete widget_;
}

Bounds Control::bounds() const
{
    const QRect geometry = widget_->geometry();
    return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

int Control::width() const
{
    return widget_->width();
}

int Control::height() const
{
    return widget_->height();
}

void Control::setFont(const Font& font)
{
    // The application's face (see application.h) at the control's size.
    QFont qfont = QApplication::font();
    qfont.setPixelSize(font.pixelHeight);
    qfont.setBold(font.bold);
    widget_->setFont(qfont);
    if (font.color) {
        QPalette palette = widget_->palette();
        palette.setColor(QPalette::WindowText, toQColor(*font.color));
        widget_->setPalette(palette);
    }
}

void Control::setAlign(Align align)
{
    // Only remembered here: nothing moves until Form::alignControls next runs, which reads it for
    // the form's direct children.
    align_ = align;
}

void Control::setAccessibleName(const std::string& name)
{
    widget_->setAccessibleName(toQString(name));
}

void Control::setAccessibleDescription(const std::string& description)
{
    widget_->setAccessibleDescription(toQString(description));
}

}  // namespace toolkit
