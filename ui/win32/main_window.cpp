/*
 * Runs the main window: Open builds it and the finish dialog, and messages then arrive through
 * Message, Pressed and Command. The OK button gathers the field texts and hands them to RunCase
 * with this window as the run's services, so message boxes, the finish dialog and the file list
 * refresh come back here as calls during the run. Picture and PictureScale are loaded together for
 * the window's density and used by PaintContent, and they are loaded again whenever the controls
 * are placed anew.
 */
#include "ui/win32/main_window.h"

#include <exception>

#include "report/decimal_mark.h"
#include "ui/layout/main_window_layout.h"
#include "ui/win32/art_bitmaps.h"
#include "ui/win32/message_boxes.h"
#include "ui/win32/screen_centring.h"
#include "ui/win32/wide_text.h"

namespace rollcoater {

TForm1::TForm1() : TLayoutWindow(MainWindowLayout()), AppTitle(ProgramTitle()) {}

TForm1::~TForm1() {
  if (Picture != nullptr) DeleteObject(Picture);
}

bool TForm1::Open(HINSTANCE instance, int show) {
  if (!Create(instance, nullptr)) return false;
  // The main window must exist first, because its handle is passed as the dialog's owner.
  if (!FinishForm.Create(instance, Window)) return false;
  LoadPicture();
  Chooser.Attach(Controls.Handle("DriveComboBox1"), Controls.Handle("DirectoryListBox1"),
                 Controls.Handle("FileListBox1"),
                 [this](const std::string& description) {
                   RememberFocus();
                   ShowErrorReport(Window, AppTitle, description);
                 });
  CentreOnScreen(Window);
  ShowWindow(Window, show);
  SetForegroundWindow(Window);
  HWND first = Controls.Handle(InputFieldNames[0]);
  SetFocus(first);
  // The range 0 to -1 selects the whole text, so typing replaces it.
  SendMessageW(first, EM_SETSEL, 0, -1);
  return true;
}

void TForm1::ShowMessageBox(std::string_view text) { ShowSimpleMessage(Window, AppTitle, text); }

void TForm1::ShowFinishDialog() { FinishForm.ShowModal(); }

void TForm1::RefreshFileList() { Chooser.RefreshFileList(); }

void TForm1::BitBtn1Click() {
  RememberFocus();
  TFieldTexts fieldTexts;
  for (std::size_t i = 0; i < fieldTexts.size(); ++i) fieldTexts[i] = Utf8(Controls.Text(InputFieldNames[i]));
  // Whatever ends the run is reported here, so that nothing reaches the message loop.
  try {
    RunCase(fieldTexts, Utf8(Controls.Text(FileNameFieldName)), *this, DecimalMark(), *Grid);
  } catch (const std::exception& e) {
    ShowErrorReport(Window, AppTitle, e.what());
  } catch (...) {
    ShowErrorReport(Window, AppTitle, UnknownRunError);
  }
}

// Posted rather than sent, so the button's own handler returns before the window is destroyed.
void TForm1::BitBtn4Click() { PostMessageW(Window, WM_CLOSE, 0, 0); }

void TForm1::Pressed(int id) {
  if (id == Controls.Id(OkButtonName)) BitBtn1Click();
  if (id == Controls.Id(CloseButtonName)) BitBtn4Click();
}

void TForm1::Command(HWND control, int code) { Chooser.Command(control, code); }

LRESULT TForm1::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MEASUREITEM: {
      // Sent while the owner-drawn lists are made: rows at the window's density.
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // The message can come before Window is set; 96 dpi then stands in. At 144 dpi a height of
      // 16 becomes 24.
      const int dpi = Window != nullptr ? int(GetDpiForWindow(Window)) : 96;
      item->itemHeight = UINT(MulDiv(item->CtlType == ODT_COMBOBOX ? ChooserGlyphSize : FolderRowHeight, dpi, 96));
      return TRUE;
    }
    case WM_DRAWITEM:
      Chooser.DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), Controls.Dpi());
      return TRUE;
    // Every close goes ahead without a question; the main window's close ends the program.
    case WM_CLOSE:
      DestroyWindow(Window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default: break;
  }
  return TLayoutWindow::Message(message, wParam, lParam);
}

// The picture at its natural size from the top-left corner of Image1, cut
// off where Image1 ends.
void TForm1::PaintContent(HDC dc) {
  if (Picture == nullptr) return;
  const RECT shown = Controls.ScaledBounds(PictureName);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, Picture);
  // Saved before clipping, so that RestoreDC lifts the clip and the stretch settings from the
  // caller's dc.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, shown.left, shown.top, shown.right, shown.bottom);
  BITMAP drawn{};
  GetObjectW(Picture, sizeof drawn, &drawn);
  // The drawing's own size in pixels at 96 dpi, scaled to the window's density.
  const int width = Controls.Scaled(drawn.bmWidth / PictureScale);
  const int height = Controls.Scaled(drawn.bmHeight / PictureScale);
  // With a PictureScale of 2 at 192 dpi, a bitmap 400 pixels wide is 200 wide at 96 dpi and 400
  // again once scaled, so its pixels are copied unchanged.
  if (width == drawn.bmWidth) {
    BitBlt(dc, shown.left, shown.top, width, height, memory, 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(dc, HALFTONE);
    // HALFTONE mode requires the brush origin to be set afterwards, or brushes may be misaligned.
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, shown.left, shown.top, width, height, memory, 0, 0, drawn.bmWidth, drawn.bmHeight, SRCCOPY);
  }
  RestoreDC(dc, saved);
  // Picture has to leave the memory DC, since a bitmap still selected into one cannot be deleted
  // by LoadPicture or the destructor.
  SelectObject(memory, old);
  DeleteDC(memory);
}

void TForm1::Replaced() { LoadPicture(); }

void TForm1::LoadPicture() {
  // Null on the first load from Open; on later loads the old density's bitmap is freed before its
  // handle is overwritten.
  if (Picture != nullptr) DeleteObject(Picture);
  Picture = LoadGapPicture(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(Window, GWLP_HINSTANCE)), Controls.Dpi(),
                           PictureScale);
}

}  // namespace rollcoater
