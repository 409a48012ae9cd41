// Contrast as WCAG measures it, the strongest a picture shows against its
// background, and a palette of the kind dark desktops give.
#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace contrast {

inline double luminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// From 1, the same colour, to 21, black on white.
inline double ratio(const QColor& a, const QColor& b)
{
    const auto [darker, lighter] = std::minmax({luminance(a), luminance(b)});
    return (lighter + 0.05) / (darker + 0.05);
}

// The colour most pixels of the area have.
inline QColor background(const QImage& picture, const QRect& area)
{
    QMap<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++counts[picture.pixel(x, y)];
        }
    }
    QRgb most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        most = it.value() > counts.value(most) ? it.key() : most;
    }
    return QColor::fromRgb(most);
}

// The strongest contrast of any pixel of the area with the given colour: what
// the darkest stroke of a text or a line drawn there reaches.
inline double strongest(const QImage& picture, const QRect& area, const QColor& against)
{
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            best = std::max(best, ratio(picture.pixelColor(x, y), against));
        }
    }
    return best;
}

// Light text on dark grey windows and buttons, as Adwaita's dark variant has them.
inline QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    return dark;
}

}  // namespace contrast
