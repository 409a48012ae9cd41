// The window toolkit as the game sees it: forms, controls and a drawing
// surface, with plain C++ types at every edge. Qt stays behind this wall.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QImage;
class QWidget;

namespace toolkit {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(Color, Color) = default;
};

namespace colors {
inline constexpr Color black{0, 0, 0};
inline constexpr Color white{255, 255, 255};
inline constexpr Color red{255, 0, 0};
inline constexpr Color yellow{255, 255, 0};
}  // namespace colors

// Position within the parent's client area and size, in logical pixels.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

// The window's sans-serif face at a pixel height; no colour means window text.
struct Font {
    int pixelHeight = 11;
    bool bold = false;
    std::optional<Color> color;
};

// Which edge of the form a control clings to when the form is resized.
enum class Align { None, Bottom, Right, Client };

enum class MouseButton { Left, Right, Middle };

// A control owns its Qt widget and the controls created inside it.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    // Creates a child control of type T with this control as its parent.
    template <class T, class... Args> T* add(Args&&... args)
    {
        auto child = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* const result = child.get();
        children_.push_back(std::move(child));
        return result;
    }

    Bounds bounds() const;
    int width() const;
    int height() const;
    void setFont(const Font& font);
    void setAlign(Align align);
    // What a screen reader says the control is, and what it is for.
    void setAccessibleName(const std::string& name);
    void setAccessibleDescription(const std::string& description);
    Align align() const { return align_; }

    // The Qt widget behind the control, for tests and the toolkit's own use.
    QWidget* widget() const { return widget_; }

protected:
    // Takes ownership of the widget.
    explicit Control(QWidget* widget);
    const std::vector<std::unique_ptr<Control>>& children() const { return children_; }

private:
    QWidget* widget_;
    Align align_ = Align::None;
    std::vector<std::unique_ptr<Control>> children_;
};

struct FormSettings {
    std::string caption;
    int width = 0;  // outer size, used to centre the form on the desktop
    int height = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// A top-level window. Closing it asks the application to end (see application.h).
class Form : public Control {
public:
    explicit Form(const FormSettings& settings);
    ~Form() override;

    // Shows the form centred on the area all monitors span, clamped to its top-left.
    void showCentred();
    void close();
    // The keyboard focus visits the controls in this order and starts at the first.
    void setTabOrder(std::initializer_list<const Control*> order);
    // Lays the aligned controls out over the client area, bottom, then right, then the rest.
    void alignControls();

private:
    FormSettings settings_;
};

// The application's main window: the first form created, for as long as it lives.
Form* mainForm();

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

// A button-face area with a raised one-pixel edge.
class Panel : public Control {
public:
    Panel(Control& parent, Bounds bounds);
};

class GroupBox : public Control {
public:
    GroupBox(Control& parent, Bounds bounds, const std::string& caption);
};

// An opaque label that takes the size of its text whenever its caption changes,
// keeping its left edge. A screen reader reads its caption as its name.
class Label : public Control {
public:
    Label(Control& parent, Bounds bounds, const std::string& caption);

    std::string caption() const;
    void setCaption(const std::string& caption);
    void setColor(Color background);
    void setCentred();
};

// A push button, named by its caption; the letter after '&' is its access key,
// with Alt anywhere in the window, or alone while a button has the focus.
class Button : public Control {
public:
    Button(Control& parent, Bounds bounds, const std::string& caption);

    std::string caption() const;
    std::function<void()> onClick;
};

// A vertical slider with its minimum at the top, line step 1 and page step 2.
// onChange runs for every notification: each key, each drag or page step, and
// the release of the key or mouse button, moved or not.
class TrackBar : public Control {
public:
    TrackBar(Control& parent, Bounds bounds, int minimum, int maximum, int position);

    int position() const;
    std::function<void()> onChange;
};

}  // namespace toolkit
