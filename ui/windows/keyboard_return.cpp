#include "ui/windows/keyboard_return.h"

namespace rollcoater {

TKeyboardReturn::TKeyboardReturn(QWidget* owner) {
  if (owner == nullptr) return;
  Window = owner->window();
  Focus = Window->focusWidget();
}

TKeyboardReturn::~TKeyboardReturn() {
  if (Window == nullptr || !Window->isVisible()) return;
  // The control becomes the window's focus again without focus events, so a
  // field keeps its selection; the activation then hands it the keyboard.
  if (Focus != nullptr && Focus->window() == Window && Focus->isEnabled() && Focus->isVisible())
    Focus->setFocus(Qt::ActiveWindowFocusReason);
  Window->activateWindow();
}

}  // namespace rollcoater
