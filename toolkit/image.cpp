#include "image.h"

#include "convert.h"
#include "devicepixels.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace toolkit {
namespace {

class ImageWidget final : public QWidget {
public:
    ImageWidget(QWidget* parent, Image& image) : QWidget(parent), image_(image) { setAutoFillBackground(true); }

    // The picture is made at the first use, with the size the image has then, and never resized.
    Canvas& canvas()
    {
        if (!canvas_) {
            canvas_ = std::make_unique<Canvas>(*this, width(), height());
        }
        return *canvas_;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (canvas_) {
            QPainter painter(this);
            canvas_->paint(painter, event->rect());
        }
    }

    // QWidget turns the second press of a double click into a press as well.
    void mousePressEvent(QMouseEvent* event) override
    {
        const std::optional<MouseButton> button = [&]() -> std::optional<MouseButton> {
            switch (event->button()) {
            case Qt::LeftButton:
                return MouseButton::Left;
            case Qt::RightButton:
                return MouseButton::Right;
            case Qt::MiddleButton:
                return MouseButton::Middle;
            default:
                return std::nullopt;
            }
        }();
        if (button && image_.onMouseDown) {
            const QPointF at = event->position();
            image_.onMouseDown(*button, static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
        }
    }

private:
    Image& image_;
    std::unique_ptr<Canvas> canvas_;
};

}  // namespace

struct Canvas::Drawn {
    int x1, y1, x2, y2, gap;
    Color brush;
    // At the current ratio, kept so that each paint, and each rectangle drawn
    // as it is compared with those before it, finds it worked out.
    QRect outline;
};

namespace {

int toDevice(int logical, qreal ratio)
{
    return deviceEdge(logical * ratio);
}

}  // namespace

Canvas::Canvas(QWidget& shownIn, int width, int height)
    : shownIn_(shownIn), width_(std::max(width, 0)), height_(std::max(height, 0))
{
    followRatio();
}

Canvas::~Canvas() = default;

void Canvas::setBrushColor(Color color)
{
    brush_ = color;
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    gridRectangle(x1, y1, x2, y2, 0);
}

void Canvas::gridRectangle(int x1, int y1, int x2, int y2, int gap)
{
    followRatio();
    Drawn drawn{x1, y1, x2, y2, gap, brush_, {}};
    drawn.outline = outline(drawn);
    if (drawn.outline.isEmpty()) {
        return;
    }
    // What it covers will never show again: the surface holds no more than it shows.
    std::erase_if(drawn_, [&](const Drawn& earlier) { return drawn.outline.contains(earlier.outline); });
    drawn_.push_back(drawn);
    // The logical pixels its device pixels touch, with its gap to the next:
    // the rectangles of a grid then add up to one area for Qt to repaint,
    // which it fills faster than a patchwork.
    const QRect touched =
        QRectF(QPointF(drawn.outline.topLeft()) / ratio_, QSizeF(drawn.outline.size()) / ratio_).toAlignedRect();
    shownIn_.update(touched.united(QRect(QPoint(x1, y1), QPoint(x2 + gap - 1, y2 + gap - 1))));
}

void Canvas::followRatio()
{
    const qreal ratio = shownIn_.devicePixelRatioF();
    if (ratio == ratio_) {
        return;
    }
    ratio_ = ratio;
    for (Drawn& drawn : drawn_) {
        drawn.outline = outline(drawn);
    }
}

QRect Canvas::outline(const Drawn& drawn) const
{
    // A far edge stands one gap short of where the grid's next rectangle begins.
    const auto farEdge = [&](int logical) {
        return toDevice(logical + drawn.gap, ratio_) - toDevice(drawn.gap, ratio_) - 1;
    };
    return {
        QPoint(toDevice(drawn.x1, ratio_), toDevice(drawn.y1, ratio_)), QPoint(farEdge(drawn.x2), farEdge(drawn.y2))};
}

QRect Canvas::inside(const QRect& outline) const
{
    const int pen = lineWidth(ratio_);
    const QRect inside = outline.adjusted(pen, pen, -pen, -pen);
    // None where the pen takes it all; Qt would take a reversed one as the other way round.
    return inside.isEmpty() ? QRect() : inside;
}

void Canvas::paint(QPainter& painter, const QRect& exposed)
{
    followRatio();
    // A device pixel more on each side than the exposed logical pixels touch:
    // Qt scales the region it repaints by rounding a rectangle's corner and
    // its size each on its own, which may reach a device pixel further.
    const QRect device = QRectF(QPointF(exposed.topLeft()) * ratio_, QSizeF(exposed.size()) * ratio_)
                             .toAlignedRect()
                             .adjusted(-1, -1, 1, 1);
    // In device pixels, so that every edge falls on a whole one.
    painter.save();
    painter.scale(1 / ratio_, 1 / ratio_);
    paintDevicePixels(painter, device);
    painter.restore();
}

void Canvas::paintDevicePixels(QPainter& painter, const QRect& area) const
{
    // Whatever is drawn beyond the surface is lost.
    const QRect clip = QRect(QPoint(0, 0), QSize(width_, height_) * ratio_).intersected(area);
    painter.fillRect(clip, Qt::white);
    for (const Drawn& drawn : drawn_) {
        if (drawn.outline.intersects(clip)) {
            painter.fillRect(drawn.outline.intersected(clip), Qt::black);
            painter.fillRect(inside(drawn.outline).intersected(clip), toQColor(drawn.brush));
        }
    }
}

QImage Canvas::picture() const
{
    QImage picture(QSize(width_, height_) * ratio_, QImage::Format_RGB32);
    QPainter painter(&picture);
    paintDevicePixels(painter, picture.rect());
    painter.end();
    picture.setDevicePixelRatio(ratio_);
    return picture;
}

Color Canvas::pixel(int x, int y) const
{
    // The device pixel under the logical pixel's centre, as painted: the last
    // rectangle drawn over it decides.
    const auto centre = [this](int logical) { return static_cast<int>(std::floor((logical + 0.5) * ratio_)); };
    const QPoint at(centre(x), centre(y));
    const auto over =
        std::find_if(drawn_.rbegin(), drawn_.rend(), [&](const Drawn& drawn) { return drawn.outline.contains(at); });
    if (over == drawn_.rend()) {
        return colors::white;
    }
    const QRect filled = inside(over->outline);
    return !filled.isEmpty() && filled.contains(at) ? over->brush : colors::black;
}

Image::Image(Control& parent, Bounds bounds) : Control(new ImageWidget(parent.widget(), *this), bounds)
{
}

Canvas& Image::canvas()
{
    return static_cast<ImageWidget&>(*widget()).canvas();
}

}  // namespace toolkit
