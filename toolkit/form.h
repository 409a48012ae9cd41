// The toolkit's top-level windows.
#pragma once

#include "control.h"

#include <initializer_list>
#include <string>

namespace toolkit {

struct FormSettings {
    std::string caption;
    int width = 0;  // outer size, used to centre the form on the desktop
    int height = 0;
    int clientWidth = 0;
    int clientHeight = 0;
};

// A top-level window. Closing it asks the application to end (see application.h),
// except while a modal message blocks it (see dialogs.h).
class Form : public Control {
public:
    explicit Form(const FormSettings& settings);
    ~Form() override;

    // Shows the form centred on the area all monitors span, clamped to its top-left.
    void showCentred();
    void close();
    // The keyboard focus visits the controls in this order and starts at the first.
    void setTabOrder(std::initializer_list<const Control*> order);
    // Lays the aligned controls out over a client area of that size, at the
    // window's top-left: bottom, then right, then the rest.
    void alignControls(int clientWidth, int clientHeight);

private:
    FormSettings settings_;
};

// The application's main window: the first form created, for as long as it lives.
Form* mainForm();

}  // namespace toolkit
