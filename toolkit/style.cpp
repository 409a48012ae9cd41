#include "style.h"

#include "devicepixels.h"

#include <QFrame>
#include <QPainter>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace toolkit {
namespace {

constexpr int thumbLength = 20;
// How much darker than the window Fusion draws the slider's edges, in
// QColor::darker's measure: a constant of Fusion's own, not part of Qt's
// interface, which the slider's contrast test guards.
constexpr int fusionEdgeDarkness = 140;
constexpr double edgeContrast = 3.0;
// Where a group box's caption begins, from its left edge, and the room it keeps on each side.
constexpr int captionInset = 8;
constexpr int captionGap = 2;

// The colour Fusion draws the edges of a slider's parts in.
QColor outline(const QPalette& palette)
{
    return palette.color(QPalette::Window).darker(fusionEdgeDarkness);
}

// The relative luminance of a colour, as WCAG measures contrast with it.
double luminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const auto [darker, lighter] = std::minmax({luminance(a), luminance(b)});
    return (lighter + 0.05) / (darker + 0.05);
}

// The colour nearest the window's in brightness whose darkening stands out enough from the window.
QColor edgeSource(const QColor& window)
{
    const int hue = window.hsvHue();
    const int saturation = window.hsvSaturation();
    for (int step = 0; step <= 255; ++step) {
        for (const int value : {window.value() - step, window.value() + step}) {
            const QColor source = QColor::fromHsv(hue, saturation, std::clamp(value, 0, 255));
            // Measured as drawn, in whole steps of each channel.
            if (contrast(QColor(source.darker(fusionEdgeDarkness).rgb()), window) >= edgeContrast) {
                return source;
            }
        }
    }
    return Qt::black;
}

}  // namespace

// The painter in device pixels for as long as it lives, and where the
// painter's logical pixels fall on them: every edge on the device pixel
// nearest, every line of one logical pixel one width.
class DevicePixels {
public:
    explicit DevicePixels(QPainter& painter)
        : painter_(painter), toDevice_(painter.deviceTransform()), line_(lineWidth(toDevice_.m11()))
    {
        painter_.save();
        painter_.setTransform(toDevice_.inverted(), true);
    }
    ~DevicePixels() { painter_.restore(); }
    DevicePixels(const DevicePixels&) = delete;
    DevicePixels& operator=(const DevicePixels&) = delete;

    // A rectangle of logical pixels.
    QRect operator()(const QRect& logical) const
    {
        const QRectF device = toDevice_.mapRect(QRectF(logical));
        return {QPoint(deviceEdge(device.left()), deviceEdge(device.top())),
            QPoint(deviceEdge(device.right()) - 1, deviceEdge(device.bottom()) - 1)};
    }
    // A line of one logical pixel's width.
    int line() const { return line_; }
    // A line along each edge of a rectangle of device pixels: the top and the
    // left in one colour, the bottom and the right, with the two corners where
    // the colours meet, in the other.
    void shade(const QRect& pixels, const QColor& topLeft, const QColor& bottomRight) const
    {
        painter_.fillRect(QRect(pixels.left(), pixels.top(), pixels.width() - line_, line_), topLeft);
        painter_.fillRect(QRect(pixels.left(), pixels.top(), line_, pixels.height() - line_), topLeft);
        painter_.fillRect(QRect(pixels.left(), pixels.bottom() - line_ + 1, pixels.width(), line_), bottomRight);
        painter_.fillRect(QRect(pixels.right() - line_ + 1, pixels.top(), line_, pixels.height()), bottomRight);
    }

private:
    QPainter& painter_;
    const QTransform toDevice_;
    const int line_;
};

Style::Style() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int Style::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    return metric == PM_SliderLength ? thumbLength : QProxyStyle::pixelMetric(metric, option, widget);
}

void Style::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Fusion's focus frame is a faint tint of the highlight colour, lost on
    // a dark desktop; the text colour reads on the face it is drawn on. A dot
    // on every other pixel of the frame, each on whole device pixels, as a
    // line of one logical pixel is wide.
    const QColor colour = option->palette.color(QPalette::ButtonText);
    const QRect& frame = option->rect;
    const DevicePixels device(*painter);
    const auto dot = [&](int x, int y) {
        painter->fillRect(QRect(device(QRect(x, y, 1, 1)).topLeft(), QSize(device.line(), device.line())), colour);
    };
    for (int x = frame.left(); x <= frame.right(); x += 2) {
        dot(x, frame.top());
        dot(x, frame.bottom());
    }
    for (int y = frame.top() + 2; y < frame.bottom(); y += 2) {
        dot(frame.left(), y);
        dot(frame.right(), y);
    }
}

// Fusion shows a button's focus only in the tint of its outline.
void Style::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); element == CE_ShapedFrame && frame &&
        frame->frameShape == QFrame::Panel && frame->lineWidth == 1 && frame->state & State_Raised) {
        drawRaisedPanel(*frame, painter);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && option->state & State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(*option);
        focus.rect = subElementRect(SE_PushButtonFocusRect, option, widget);
        drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
    }
}

void Style::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option); control == CC_Slider && slider) {
        drawSlider(*slider, painter, widget);
    } else if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
               control == CC_GroupBox && box) {
        drawGroupBox(*box, painter, widget);
    } else {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
}

// Fusion draws the marks and the edge of the thumb in the window colour
// darkened: short of 3:1 against the window even on its own light palette,
// and all but invisible on a dark one. It is handed a window colour whose
// darkening stands out at 3:1 from the real one, and draws the thumb. The
// groove and the marks are drawn here, on whole device pixels: Fusion's marks
// are lines of a logical pixel, at 125 % one device pixel thick or two by
// where they fall; its groove is a gradient, which Qt's raster engine spreads
// over a pool of threads once it covers 96 rows (two threads started at the
// program's first paint), in an antialiased outline, soft at a fractional
// scale. The thumb is drawn on its own: Fusion 6.11 leaves its painter moved
// by half a pixel after the groove, which would put the thumb's edge between
// two pixels.
void Style::drawSlider(const QStyleOptionSlider& slider, QPainter* painter, const QWidget* widget) const
{
    QStyleOptionSlider marked(slider);
    marked.palette = markedPalette(slider.palette);
    {
        const DevicePixels device(*painter);
        if (slider.subControls & SC_SliderGroove) {
            drawGroove(marked, device, painter, widget);
        }
        if (slider.subControls & SC_SliderTickmarks) {
            drawMarks(marked, device, painter, widget);
        }
    }
    if (slider.subControls & SC_SliderHandle) {
        marked.subControls = SC_SliderHandle;
        painter->save();
        QProxyStyle::drawComplexControl(CC_Slider, &marked, painter, widget);
        painter->restore();
    }
}

// A flat channel in the button's colour, edged as the thumb is, and from the
// minimum to the thumb in the highlight colour; its corners cut, as Fusion
// rounds them.
void Style::drawGroove(
    const QStyleOptionSlider& slider, const DevicePixels& device, QPainter* painter, const QWidget* widget) const
{
    const int line = device.line();
    const QRect groove = subControlRect(CC_Slider, &slider, SC_SliderGroove, widget).adjusted(1, 1, -1, -1);
    const QRect handle = subControlRect(CC_Slider, &slider, SC_SliderHandle, widget);
    // The part from the minimum to the thumb: above it, or left of it.
    const QRect reached = slider.orientation == Qt::Vertical
        ? QRect(groove.topLeft(), QPoint(groove.right(), handle.top()))
        : QRect(groove.topLeft(), QPoint(handle.left(), groove.bottom()));
    const QRect channel = device(groove);
    const auto paintChannel = [&](const QColor& edge, const QColor& fill, const QRect& within) {
        painter->fillRect(channel.adjusted(line, 0, -line, 0).intersected(within), edge);
        painter->fillRect(channel.adjusted(0, line, 0, -line).intersected(within), edge);
        painter->fillRect(channel.adjusted(line, line, -line, -line).intersected(within), fill);
    };
    const QColor highlight = slider.palette.color(QPalette::Highlight);
    paintChannel(outline(slider.palette), slider.palette.color(QPalette::Button).darker(110), channel);
    paintChannel(highlight.darker(fusionEdgeDarkness), highlight, device(reached));
}

// Where Fusion puts the marks, at the thumb's middle for each value, from the
// slider's edge inwards and a pixel longer at either end of the scale, but
// each as thick as a line of one logical pixel is wide.
void Style::drawMarks(
    const QStyleOptionSlider& slider, const DevicePixels& device, QPainter* painter, const QWidget* widget) const
{
    const QColor colour = outline(slider.palette);
    const int length = pixelMetric(PM_SliderTickmarkOffset, &slider, widget);
    const int thumb = pixelMetric(PM_SliderLength, &slider, widget);
    const bool vertical = slider.orientation == Qt::Vertical;
    const QRect& area = slider.rect;
    const int span = (vertical ? area.height() : area.width()) - thumb;
    const int nearEdge = vertical ? area.left() : area.top();
    const int farEdge = vertical ? area.right() : area.bottom();
    for (int value = slider.minimum; value <= slider.maximum; value += std::max(slider.tickInterval, 1)) {
        const int at =
            sliderPositionFromValue(slider.minimum, slider.maximum, value, span, slider.upsideDown) + thumb / 2;
        const int inset = value == slider.minimum || value == slider.maximum ? 1 : 2;
        // From `from` to `to` across the slider.
        const auto mark = [&](int from, int to) {
            QRect pixels =
                device(vertical ? QRect(QPoint(from, at), QPoint(to, at)) : QRect(QPoint(at, from), QPoint(at, to)));
            vertical ? pixels.setHeight(device.line()) : pixels.setWidth(device.line());
            painter->fillRect(pixels, colour);
        };
        if (slider.tickPosition & QSlider::TicksAbove) {
            mark(nearEdge + inset, nearEdge + length);
        }
        if (slider.tickPosition & QSlider::TicksBelow) {
            mark(farEdge - length, farEdge - inset);
        }
    }
}

const QPalette& Style::markedPalette(const QPalette& palette) const
{
    if (palette.cacheKey() != markedFrom_) {
        marked_ = palette;
        marked_.setColor(QPalette::Window, edgeSource(palette.color(QPalette::Window)));
        markedFrom_ = palette.cacheKey();
    }
    return marked_;
}

// The group box of the system the program comes from: an etched frame whose
// top line runs through the middle of the caption, which stands inset on it,
// so that the frame's top lies well above what the box holds.
QRect Style::subControlRect(
    ComplexControl control, const QStyleOptionComplex* option, SubControl subControl, const QWidget* widget) const
{
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const QFontMetrics& metrics = box->fontMetrics;
    const QRect frame = box->rect.adjusted(0, metrics.height() / 2, 0, 0);
    switch (subControl) {
    case SC_GroupBoxFrame:
        return frame;
    case SC_GroupBoxLabel:
        // Room for the text's own width, which its rounded advance may fall
        // short of by a fraction, and for the pixel its start may move on by.
        return {box->rect.left() + captionInset, box->rect.top(),
            box->text.isEmpty() ? 0 : metrics.horizontalAdvance(box->text) + 2 + 2 * captionGap, metrics.height()};
    case SC_GroupBoxContents:
        return frame.adjusted(2, 2, -2, -2);
    default:
        return {};
    }
}

// The frames Qt draws for a panel and a group box, light above and left and
// dark below and right, drawn here as at a ratio of 1 with each line on whole
// device pixels: from a ratio of 1.5 on, Qt's lines are two pixels wide and
// meet at a slant in the corners, and are stroked pixel by pixel.
void Style::drawRaisedPanel(const QStyleOptionFrame& panel, QPainter* painter) const
{
    const DevicePixels device(*painter);
    device.shade(device(panel.rect), panel.palette.light().color(), panel.palette.dark().color());
}

void Style::drawGroupBox(const QStyleOptionGroupBox& box, QPainter* painter, const QWidget* widget) const
{
    // A box squeezed below half its caption's height has no frame left to draw.
    const QRect frame = subControlRect(CC_GroupBox, &box, SC_GroupBoxFrame, widget);
    if (!frame.isEmpty()) {
        // Etched: a dark outline and, one line down and right of it, a light one.
        const DevicePixels device(*painter);
        const QRect outer = device(frame);
        const int line = device.line();
        const QColor dark = box.palette.dark().color();
        const QColor light = box.palette.light().color();
        device.shade(outer, dark, light);
        device.shade(outer.adjusted(line, line, -line, -line), light, dark);
    }
    const QRect caption = subControlRect(CC_GroupBox, &box, SC_GroupBoxLabel, widget);
    if (caption.isEmpty()) {
        return;
    }
    painter->fillRect(caption, box.palette.window());
    // From the caption's start, on whole device pixels: glyphs at their own
    // advances would stand between two pixels, and their stems come out soft.
    const QTransform toDevice = painter->deviceTransform();
    const QPointF start = toDevice.map(QPointF(caption.left() + captionGap, caption.top()));
    const QPointF snapped = toDevice.inverted().map(QPointF(std::ceil(start.x()), std::ceil(start.y())));
    painter->save();
    painter->setPen(
        box.palette.color(box.state & State_Enabled ? QPalette::Normal : QPalette::Disabled, QPalette::WindowText));
    painter->drawText(QRectF(snapped, QPointF(caption.right() + 1, caption.bottom() + 1)),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, box.text);
    painter->restore();
}

}  // namespace toolkit
