// What Wayland compositors offer a program beyond the protocol Qt speaks.
#pragma once

class QWidget;

namespace toolkit {

// Asks the compositor, where it offers a means (GNOME's shell extension), to
// treat the shown dialog as modal for its parent: placed over it, and keeping
// the focus while it is open. Elsewhere it does nothing.
void markModal(QWidget& dialog);

}  // namespace toolkit
