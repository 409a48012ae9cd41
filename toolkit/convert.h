// The toolkit's own: its plain types as Qt's.
#pragma once

#include "control.h"

#include <QColor>
#include <QString>

#include <string>

namespace toolkit {

inline QColor toQColor(Color color)
{
    return QColor(color.red, color.green, color.blue);
}

inline QString toQString(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace toolkit
