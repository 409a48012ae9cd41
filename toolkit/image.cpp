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
            canvas_->followRatio();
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

struct Canvas::Drawn {
    int x1, y1, x2, y2, gap;
    Color brush;
    // At the picture's ratio, kept so that each rectangle drawn is compared
    // with those before it without working out where each of them falls.
    QRect outline;
};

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
    // What it covers will never show again: the picture holds no more than it shows.
    std::erase_if(drawn_, [&](const Drawn& earlier) { return drawn.outline.contains(earlier.outline); });
    drawn_.push_back(drawn);
    paint(drawn);
    shownIn_.update();
}

void Canvas::followRatio()
{
    // Drawn at device resolution, so that the picture stays crisp on scaled screens.
    const qreal ratio = shownIn_.devicePixelRatioF();
    if (picture_ && picture_->devicePixelRatio() == ratio) {
        return;
    }
    picture_ = std::make_unique<QImage>(QSize(width_, height_) * ratio, QImage::Format_RGB32);
    picture_->setDevicePixelRatio(ratio);
    picture_->fill(Qt::white);
    for (Drawn& drawn : drawn_) {
        drawn.outline = outline(drawn);
        paint(drawn);
    }
}

QRect Canvas::outline(const Drawn& drawn) const
{
    const qreal ratio = picture_->devicePixelRatio();
    const auto toDevice = [ratio](int logical) { return static_cast<int>(std::floor(logical * ratio + 0.5)); };
    // A far edge stands one gap short of where the grid's next rectangle begins.
    const auto farEdge = [&](int logical) { return toDevice(logical + drawn.gap) - toDevice(drawn.gap) - 1; };
    return {QPoint(toDevice(drawn.x1), toDevice(drawn.y1)), QPoint(farEdge(drawn.x2), farEdge(drawn.y2))};
}

void Canvas::paint(const Drawn& drawn)
{
    // In device pixels, so that every edge falls on a whole one; the pen is
    // as many device pixels wide as a logical pixel is, at least one.
    const qreal ratio = picture_->devicePixelRatio();
    const int pen = std::max(1, static_cast<int>(std::floor(ratio + 0.5)));
    QPainter painter(picture_.get());
    painter.scale(1 / ratio, 1 / ratio);
    painter.fillRect(drawn.outline, Qt::black);
    const QRect inside = drawn.outline.adjusted(pen, pen, -pen, -pen);
    if (!inside.isEmpty()) {
        painter.fillRect(inside, toQColor(drawn.brush));
    }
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
