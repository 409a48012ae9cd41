// An image control and the drawing surface it shows.
#pragma once

#include "control.h"

#include <functional>
#include <vector>

class QImage;
class QPainter;
class QRect;

namespace toolkit {

// The drawing surface of an image: white, with the image's size, at first
// use, and that size for good; what is drawn on it stays until drawn over.
// It keeps what it shows as the rectangles drawn, so much of them as later
// ones have not covered, and paints them into the window in device pixels at
// the window's ratio at that moment: the window's own picture is its only copy.
class Canvas {
public:
    Canvas(QWidget& shownIn, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void setBrushColor(Color color);
    // Windows' filled rectangle: the pixels x1..x2-1 by y1..y2-1, framed by a
    // one-pixel black pen and filled with the brush; nothing when that is empty.
    void rectangle(int x1, int y1, int x2, int y2);
    // The same rectangle as one of a grid whose rectangles stand `gap` pixels
    // apart: on a screen scaled by a fraction every such gap then comes out one
    // width in device pixels, as the pen does; the rectangles take up the difference.
    void gridRectangle(int x1, int y1, int x2, int y2, int gap);
    // The surface's size in logical pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The colour at the centre of a logical pixel, which must lie on the surface.
    Color pixel(int x, int y) const;
    // What the surface shows, in device pixels at the window's ratio.
    QImage picture() const;

    // Paints what the surface shows within `exposed`, in the painter's logical
    // pixels, the surface's top-left corner at the painter's origin.
    void paint(QPainter& painter, const QRect& exposed);

private:
    // A rectangle the surface shows, as given and where it falls in device pixels.
    struct Drawn;

    // Works out anew where every rectangle falls once the window's ratio has changed.
    void followRatio();
    QRect outline(const Drawn& drawn) const;
    QRect inside(const QRect& outline) const;
    // Paints the device pixels of `area`, with the painter in device pixels.
    void paintDevicePixels(QPainter& painter, const QRect& area) const;

    QWidget& shownIn_;
    int width_;
    int height_;
    double ratio_ = 0;
    Color brush_ = colors::white;
    // What the surface shows, in the order drawn.
    std::vector<Drawn> drawn_;
};

// Shows its canvas unscaled at its top-left corner and reports mouse presses.
class Image : public Control {
public:
    Image(Control& parent, Bounds bounds);

    Canvas& canvas();
    // Left, right and middle presses, each press of a double click on its own,
    // at the pixel relative to the image (outside it while the mouse is captured).
    std::function<void(MouseButton, int x, int y)> onMouseDown;
};

}  // namespace toolkit
