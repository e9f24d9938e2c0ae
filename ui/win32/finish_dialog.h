#pragma once
// FinishForm: the small modal dialog that reports a complete run, made once,
// hidden, and shown again unchanged after each complete run.
#include "ui/win32/layout_window.h"

namespace rollcoater {

class TFinishForm : public TLayoutWindow {
public:
  TFinishForm();

  // Shows the dialog modally over its owner: centred on the screen the first
  // time, where the user left it every later time. The owner takes no input
  // meanwhile and has the keyboard again afterwards, its focus where it was.
  void ShowModal();

protected:
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
  void Pressed(int id) override;

private:
  bool Closed = false;
  bool ShownBefore = false;
};

}  // namespace rollcoater
