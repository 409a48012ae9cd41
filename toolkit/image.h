// An image control and the drawing surface it shows.
#pragma once

#include "control.h"

#include <functional>
#include <memory>
#include <vector>

class QImage;
class QRect;

namespace toolkit {

// The drawing surface of an image: a picture made white, with the image's
// size, at first use. It is drawn at the device pixel ratio of the window the
// image is in, and drawn anew from what it holds whenever that ratio changes
// (the window moved to another screen, the screen's scale changed).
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
    // The colour at the centre of a logical pixel, which must lie on the picture.
    Color pixel(int x, int y) const;
    const QImage& picture() const { return *picture_; }

    // Draws the picture anew where the window's pixel ratio is no longer the picture's.
    void followRatio();

private:
    // A rectangle the picture shows, as given and where it falls on the picture.
    struct Drawn;

    // Where a drawn rectangle's outline falls on the picture's device pixels.
    QRect outline(const Drawn& drawn) const;
    void paint(const Drawn& drawn);

    QWidget& shownIn_;
    int width_;
    int height_;
    std::unique_ptr<QImage> picture_;
    Color brush_ = colors::white;
    // What the picture shows, in the order drawn: so much of it as a later rectangle has not covered.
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
