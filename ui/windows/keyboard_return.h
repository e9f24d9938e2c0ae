#pragma once
// Gives the keyboard back to a window when a modal box it opened has closed.
// A window manager usually does that by itself; without one, the input focus
// would be left on the root window, and the window would take no keys.
#include <QPointer>
#include <QWidget>

namespace rollcoater {

// Made before a modal box is shown; when it goes, it activates the window of
// `owner` again and puts the keyboard focus back on the control that had it.
class TKeyboardReturn {
public:
  explicit TKeyboardReturn(QWidget* owner);
  ~TKeyboardReturn();

  TKeyboardReturn(const TKeyboardReturn&) = delete;
  TKeyboardReturn& operator=(const TKeyboardReturn&) = delete;

private:
  QPointer<QWidget> Window;
  QPointer<QWidget> Focus;
};

}  // namespace rollcoater
