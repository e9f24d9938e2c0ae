/*
 * Makes a top-level window from a layout table and handles the messages such windows have in
 * common. Create makes the window first, then its controls at the density found, and last sizes
 * the frame around the client area. Procedure finds the object through the window's user data and
 * hands messages to Message, which a derived class can override. From there clicks go to Pressed,
 * other notifications to Command and painting to PaintContent, and what is not finished goes to
 * Default.
 */
#include "ui/win32/layout_window.h"

#include <string>

#include "report/decimal_mark.h"
#include "ui/win32/resource_ids.h"
#include "ui/win32/wide_text.h"

namespace rollcoater {

namespace {

// Create and FrameSize both take the style from here, so that the frame is measured for the window
// really made. A window that is not sizeable has no minimize or maximize box.
DWORD StyleOf(const TWindowLayout& layout) {
  return layout.Sizeable ? WS_OVERLAPPEDWINDOW : WS_POPUP | WS_CAPTION | WS_SYSMENU;
}

DWORD ExStyleOf(const TWindowLayout& layout) { return layout.Sizeable ? 0 : WS_EX_DLGMODALFRAME; }

}  // namespace

TLayoutWindow::~TLayoutWindow() {
  if (Window != nullptr) {
    // The link is cut first, so the messages sent by DestroyWindow go to DefWindowProcW and do not
    // reach an object that is being destroyed.
    SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
    DestroyWindow(Window);
  }
}

bool TLayoutWindow::Create(HINSTANCE instance, HWND owner) {
  const std::wstring className = L"Rollcoater" + Wide(Layout.Name);
  WNDCLASSEXW cls{};
  cls.cbSize = sizeof cls;
  cls.style = CS_HREDRAW | CS_VREDRAW;  // the panels' bevels follow the client area
  cls.lpfnWndProc = Procedure;
  cls.hInstance = instance;
  cls.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IdApplicationIcon));
  cls.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  cls.lpszClassName = className.c_str();
  // The result is not looked at: for a second window of the same layout the class exists already
  // and is used as it is.
  RegisterClassExW(&cls);
  const std::wstring caption = Wide(Layout.Caption);
  // `this` reaches Procedure with WM_NCCREATE. Messages sent during this call already arrive in
  // Message, while Controls is still empty.
  Window = CreateWindowExW(ExStyleOf(Layout), className.c_str(), caption.c_str(), StyleOf(Layout), CW_USEDEFAULT,
                           CW_USEDEFAULT, 0, 0, owner, nullptr, instance, this);
  if (Window == nullptr) return false;
  // The density is known only when the window exists, so it is made with no size and sized below.
  const int dpi = int(GetDpiForWindow(Window));
  Controls.Create(Window, dpi);
  const SIZE size = FrameSize(dpi);
  SetWindowPos(Window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

SIZE TLayoutWindow::FrameSize(int dpi) const {
  // A client width of 400 at 144 dpi becomes 600; the borders and the title bar for that density
  // are then added.
  RECT r{0, 0, MulDiv(Layout.ClientWidth, dpi, 96), MulDiv(Layout.ClientHeight, dpi, 96)};
  AdjustWindowRectExForDpi(&r, StyleOf(Layout), FALSE, ExStyleOf(Layout), UINT(dpi));
  return {r.right - r.left, r.bottom - r.top};
}

LRESULT CALLBACK TLayoutWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TLayoutWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set here because Message may use Window before CreateWindowExW has returned.
    self->Window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TLayoutWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Some messages come before WM_NCCREATE, when no object is linked yet.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  const LRESULT result = self->Message(message, wParam, lParam);
  // Cleared only after Message, which may still use it, and so the destructor does not destroy the
  // window a second time.
  if (message == WM_NCDESTROY) self->Window = nullptr;  // gone with its owner or closed
  return result;
}

LRESULT TLayoutWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (HBRUSH brush = Controls.Colour(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case DM_GETDEFID:
      // The dialog manager asks this to learn which button the Enter key presses.
      for (const TControl& c : Layout.Controls)
        if (c.Default) return MAKELRESULT(Controls.Id(c.Name), DC_HASDEFID);
      break;
    case WM_COMMAND: {
      const HWND control = reinterpret_cast<HWND>(lParam);
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == IDCANCEL) return 0;  // Escape: the windows have no cancel button
      // Only push buttons send code 0 (BN_CLICKED); the lists' and the
      // combo box's codes start at 1, the edits' at 0x100.
      if (code == BN_CLICKED) {
        Pressed(id);
      } else if (control != nullptr) {
        Command(control, code);
      }
      return 0;
    }
    // The control that had the keyboard gets it back when the window is active again.
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        RememberFocus();
      } else if (HIWORD(wParam) == 0 && SavedFocus != nullptr && IsWindow(SavedFocus) &&
                 IsWindowEnabled(SavedFocus)) {
        // A nonzero high word means that the window is minimized, and then the focus is left
        // alone. Returning 0 skips the default handling, which would give the focus to the window
        // itself.
        SetFocus(SavedFocus);
        return 0;
      }
      break;
    // The decimal separator follows the regional settings while the program
    // runs (WM_WININICHANGE is the same message).
    case WM_SETTINGCHANGE:
      ReloadDecimalMark();
      break;
    // The glyphs stand on the button face, whose colour has changed.
    case WM_SYSCOLORCHANGE:
      Controls.Place(Controls.Dpi());
      break;
    case WM_DPICHANGED: {
      // The controls are placed first, so that Replaced and the painting after the move already
      // work at the new density. The window then takes the rectangle suggested by the system.
      Controls.Place(HIWORD(wParam));
      Replaced();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(Window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      InvalidateRect(Window, nullptr, TRUE);
      return 0;
    }
    default: break;
  }
  return Default(message, wParam, lParam);
}

void TLayoutWindow::RememberFocus() {
  HWND focus = GetFocus();
  // If the focus is not in a child of this window, the control saved earlier is kept.
  if (focus != nullptr && IsChild(Window, focus)) SavedFocus = focus;
}

void TLayoutWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(Window, &paint);
  RECT client;
  GetClientRect(Window, &client);
  // The panels go first, so that the window's own content is drawn on top of them.
  Controls.PaintPanels(dc, client);
  PaintContent(dc);
  EndPaint(Window, &paint);
}

}  // namespace rollcoater
