// What every control of the window toolkit is: a rectangle within its parent
// with plain C++ types at every edge. Qt stays behind this wall.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// The application's face (see application.h) at a pixel height; no colour means window text.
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
    // Takes ownership of the widget, placed at the bounds within its parent.
    Control(QWidget* widget, Bounds bounds);
    const std::vector<std::unique_ptr<Control>>& children() const { return children_; }

private:
    QWidget* widget_;
    Align align_ = Align::None;
    std::vector<std::unique_ptr<Control>> children_;
};

}  // namespace toolkit
