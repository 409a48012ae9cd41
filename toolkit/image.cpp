#include "image.h"

#include "convert.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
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
    void paintEvent(QPaintEvent*) override
    {
        if (canvas_) {
            QPainter(this).drawImage(0, 0, canvas_->picture());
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

Canvas::Canvas(QWidget& shownIn, int width, int height) : shownIn_(shownIn)
{
    // Drawn at device resolution, so that the picture stays crisp on scaled screens.
    const qreal ratio = shownIn.devicePixelRatioF();
    picture_ = std::make_unique<QImage>(QSize(std::max(width, 0), std::max(height, 0)) * ratio, QImage::Format_RGB32);
    picture_->setDevicePixelRatio(ratio);
    picture_->fill(Qt::white);
}

Canvas::~Canvas() = default;

void Canvas::setBrushColor(Color color)
{
    brush_ = color;
}

void Canvas::setGridSpacing(int pixels)
{
    gridSpacing_ = pixels;
}

int Canvas::toDevice(int logical) const
{
    return static_cast<int>(std::floor(logical * picture_->devicePixelRatio() + 0.5));
}

int Canvas::farEdgeToDevice(int logical) const
{
    return toDevice(logical + gridSpacing_) - toDevice(gridSpacing_);
}

void Canvas::rectangle(int x1, int y1, int x2, int y2)
{
    // Drawn in device pixels, so that every edge falls on a whole one; the
    // pen is as many device pixels wide as a logical pixel is, at least one.
    const qreal ratio = picture_->devicePixelRatio();
    const int pen = std::max(1, toDevice(1));
    const QRect outline(QPoint(toDevice(x1), toDevice(y1)), QPoint(farEdgeToDevice(x2) - 1, farEdgeToDevice(y2) - 1));
    if (outline.isEmpty()) {
        return;
    }
    QPainter painter(picture_.get());
    painter.scale(1 / ratio, 1 / ratio);
    painter.fillRect(outline, Qt::black);
    const QRect inside = outline.adjusted(pen, pen, -pen, -pen);
    if (!inside.isEmpty()) {
        painter.fillRect(inside, toQColor(brush_));
    }
    shownIn_.update();
}

Color Canvas::pixel(int x, int y) const
{
    // The device pixel under the logical pixel's centre.
    const qreal ratio = picture_->devicePixelRatio();
    const auto centre = [ratio](int logical) { return static_cast<int>(std::floor((logical + 0.5) * ratio)); };
    const QColor color = picture_->pixelColor(centre(x), centre(y));
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
        static_cast<std::uint8_t>(color.blue())};
}

Image::Image(Control& parent, Bounds bounds) : Control(new ImageWidget(parent.widget(), *this), bounds)
{
}

Canvas& Image::canvas()
{
    return static_cast<ImageWidget&>(*widget()).canvas();
}

}  // namespace toolkit
