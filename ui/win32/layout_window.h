#pragma once
// A top-level window built from a layout table: its frame and client size at
// the monitor's pixel density, its controls, the dialog keys (Tab, Enter for
// the default button, Alt+letter), panels painted with their bevels, the
// controls' colours, the keyboard focus kept across deactivation and the
// layout made anew when the window moves to a monitor of another density.
#include <windows.h>

#include "ui/layout/window_layout.h"
#include "ui/win32/layout_controls.h"

namespace rollcoater {

class TLayoutWindow {
public:
  explicit TLayoutWindow(const TWindowLayout& layout) : Layout(layout), Controls(layout) {}
  virtual ~TLayoutWindow();
  TLayoutWindow(const TLayoutWindow&) = delete;
  TLayoutWindow& operator=(const TLayoutWindow&) = delete;

  // Creates the window hidden, with its controls, owned by `owner`.
  bool Create(HINSTANCE instance, HWND owner);

  HWND Handle() const { return Window; }

  // Gives a message to the dialog keys; true when they took it.
  bool DialogKey(MSG& msg) { return IsDialogMessageW(Window, &msg) != 0; }

protected:
  // The window's own handling; the default for anything it leaves.
  virtual LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam);
  // Paints what the panels hold, after the background and the bevels.
  virtual void PaintContent(HDC /*dc*/) {}
  // The controls were placed anew for another density.
  virtual void Replaced() {}
  // A push button of the table was pressed (by click, Enter or its Alt key).
  virtual void Pressed(int /*id*/) {}
  // WM_COMMAND from another control.
  virtual void Command(HWND /*control*/, int /*code*/) {}

  // Keeps the control with the keyboard focus for the window's next
  // activation: disabling the window for a modal box takes the focus away.
  void RememberFocus();

  LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) { return DefWindowProcW(Window, message, wParam, lParam); }

  const TWindowLayout& Layout;
  TLayoutControls Controls;
  HWND Window = nullptr;
  HWND SavedFocus = nullptr;

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  SIZE FrameSize(int dpi) const;
  void Paint();
};

}  // namespace rollcoater
