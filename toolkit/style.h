// The toolkit's own: the look of every window of the program.
#pragma once

#include <QPalette>
#include <QProxyStyle>

class QStyleOptionFrame;
class QStyleOptionGroupBox;
class QStyleOptionSlider;

namespace toolkit {

class DevicePixels;

// Qt's Fusion, whatever style the environment asks for, with what the
// program's players know from the system it comes from and what reads on
// dark desktops: a thumb 20 pixels long; the slider's marks and edges at 3:1
// against the window; a dotted focus frame in the text colour; group boxes
// whose etched frame runs through the middle of their caption.
class Style final : public QProxyStyle {
public:
    Style();

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
        const QWidget* widget) const override;

private:
    void drawSlider(const QStyleOptionSlider& slider, QPainter* painter, const QWidget* widget) const;
    // Both with the painter in device pixels.
    void drawGroove(
        const QStyleOptionSlider& slider, const DevicePixels& device, QPainter* painter, const QWidget* widget) const;
    void drawMarks(
        const QStyleOptionSlider& slider, const DevicePixels& device, QPainter* painter, const QWidget* widget) const;
    void drawRaisedPanel(const QStyleOptionFrame& panel, QPainter* painter) const;
    void drawGroupBox(const QStyleOptionGroupBox& box, QPainter* painter, const QWidget* widget) const;
    // The slider's palette with a window colour whose darkening, as Fusion
    // draws the slider's edges, stands out from the real one. Kept for as long
    // as the slider's palette stays the same, so that Fusion finds the groove
    // and the thumb it drew with it in its cache.
    const QPalette& markedPalette(const QPalette& palette) const;

    mutable QPalette marked_;
    mutable qint64 markedFrom_ = 0;
};

}  // namespace toolkit
