// The desktop program in native Win32 controls: the main window, then the
// hidden finish dialog, then the message loop with the dialog keys.
#include <windows.h>

#include <commctrl.h>

#include "platform/float_precision.h"
#include "report/decimal_mark.h"
#include "ui/win32/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  rollcoater::UseExtendedPrecision();  // OK's calculation runs on this thread
  rollcoater::ReloadDecimalMark();
  rollcoater::TForm1 Form1;
  if (!Form1.Open(instance, show)) return 1;
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!Form1.DialogKey(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return int(msg.wParam);
}
