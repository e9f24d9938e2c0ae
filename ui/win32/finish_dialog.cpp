#include "ui/win32/finish_dialog.h"

#include "ui/layout/finish_form_layout.h"
#include "ui/win32/screen_centring.h"

namespace rollcoater {

TFinishForm::TFinishForm() : TLayoutWindow(FinishFormLayout()) {}

void TFinishForm::ShowModal() {
  HWND owner = GetWindow(Window, GW_OWNER);
  if (!ShownBefore) CentreOnScreen(Window);
  ShownBefore = true;
  Closed = false;
  if (owner != nullptr) EnableWindow(owner, FALSE);
  ShowWindow(Window, SW_SHOW);
  SetForegroundWindow(Window);
  SetFocus(Controls.Handle(FinishOkButtonName));
  MSG msg;
  bool quit = false;
  while (!Closed) {
    if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    if (!DialogKey(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The owner is enabled before the dialog goes, so that it is the window
  // activated next.
  if (owner != nullptr) EnableWindow(owner, TRUE);
  ShowWindow(Window, SW_HIDE);
  if (owner != nullptr) SetForegroundWindow(owner);
  if (quit) PostQuitMessage(int(msg.wParam));
}

LRESULT TFinishForm::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  // The close box, Alt+F4 and Close in the system menu end the showing as OK does.
  if (message == WM_CLOSE) {
    Closed = true;
    return 0;
  }
  return TLayoutWindow::Message(message, wParam, lParam);
}

void TFinishForm::Pressed(int id) {
  if (id == Controls.Id(FinishOkButtonName)) Closed = true;
}

}  // namespace rollcoater
