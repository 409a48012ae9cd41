// The slider.
#pragma once

#include "control.h"

#include <functional>

namespace toolkit {

// A vertical slider with its minimum at the top, line step 1 and page step 2,
// and a mark at every position on both sides. onChange runs for every
// notification: each key, each drag or page step, and the release of each key
// or of the mouse button, moved or not.
class TrackBar : public Control {
public:
    TrackBar(Control& parent, Bounds bounds, int minimum, int maximum, int position);

    int position() const;
    std::function<void()> onChange;
};

}  // namespace toolkit
