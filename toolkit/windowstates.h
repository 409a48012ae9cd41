// How the toolkit's top-level windows answer a change of their state from outside.
#pragma once

class QWidget;

namespace toolkit {

// Keeps a shown window at the size its layout gives it: a maximised or
// full-screen state that a window manager, or Qt's own title bar on Wayland,
// puts it in is taken back at once, since no hint keeps them all from offering it.
void keepUnmaximised(QWidget& window);

}  // namespace toolkit
