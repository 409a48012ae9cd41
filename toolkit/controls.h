// The simple controls: panel, group box, label and button.
#pragma once

#include "control.h"

#include <functional>
#include <string>

namespace toolkit {

// A button-face area with a raised one-pixel edge.
class Panel : public Control {
public:
    Panel(Control& parent, Bounds bounds);
};

// An etched frame whose top line runs through the middle of its caption.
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

}  // namespace toolkit
