#include "control.h"

#include "convert.h"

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
    // A face with the narrow widths the layout was made for, Arial's, where
    // it is installed; the system's sans serif where it is not. Captions of
    // a few Latin letters need no shaping: their glyphs stand at their own
    // advances, as on the system the game comes from, and the first paint
    // is spared starting the shaping engine for each face.
    QFont qfont(QStringList{QStringLiteral("Liberation Sans")});
    qfont.setStyleHint(QFont::SansSerif, QFont::PreferNoShaping);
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
