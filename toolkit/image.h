// An image control and the drawing surface it shows.
#pragma once

#include "control.h"

#include <functional>
#include <memory>

class QImage;

namespace toolkit {

// The drawing surface of an image: a picture made white, with the image's size, at first use.
class Canvas {
public:
    Canvas(QWidget& shownIn, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void setBrushColor(Color color);
    // The logical pixels between neighbouring rectangles of a grid. On a screen
    // scaled by a fraction those gaps then all come out one width in device
    // pixels, as the pen does; the rectangles take up the difference.
    void setGridSpacing(int pixels);
    // Windows' filled rectangle: the pixels x1..x2-1 by y1..y2-1, framed by a
    // one-pixel black pen and filled with the brush; nothing when that is empty.
    void rectangle(int x1, int y1, int x2, int y2);
    // The colour at the centre of a logical pixel, which must lie on the picture.
    Color pixel(int x, int y) const;
    const QImage& picture() const { return *picture_; }

private:
    // Where a logical position falls on the picture's device pixels.
    int toDevice(int logical) const;
    // Where a rectangle's right or bottom edge falls: one grid spacing short of
    // where the next rectangle of the grid begins.
    int farEdgeToDevice(int logical) const;

    QWidget& shownIn_;
    std::unique_ptr<QImage> picture_;
    Color brush_ = colors::white;
    int gridSpacing_ = 0;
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
