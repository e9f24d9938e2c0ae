#pragma once
// Form1: the main window. It collects the texts of the case, hands them to the
// run and shows what the run tells it; it neither validates nor calculates.
#include <memory>
#include <string>
#include <string_view>

#include "app/run_control.h"
#include "ui/win32/finish_dialog.h"
#include "ui/win32/folder_chooser.h"
#include "ui/win32/layout_window.h"

namespace rollcoater {

class TForm1 : public TLayoutWindow, public TRunServices {
public:
  TForm1();
  ~TForm1() override;

  // Creates the window and then the hidden finish dialog, shows the window
  // centred on the screen with the keyboard in Edit1, its text selected.
  bool Open(HINSTANCE instance, int show);

  // The services a run needs.
  void ShowMessageBox(std::string_view text) override;
  void ShowFinishDialog() override;
  void RefreshFileList() override;

  // OK: runs the case with the current texts and reports any error it ends with.
  void BitBtn1Click();
  // Close: closes the window, which ends the program.
  void BitBtn4Click();

protected:
  LRESULT Message(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintContent(HDC dc) override;
  void Replaced() override;
  void Pressed(int id) override;
  void Command(HWND control, int code) override;

private:
  void LoadPicture();

  std::wstring AppTitle;
  TFinishForm FinishForm;
  TFolderChooser Chooser;
  HBITMAP Picture = nullptr;
  int PictureScale = 1;  // device pixels per picture pixel of Picture
  // Where OK's calculation runs; N is -1 unless the last run completed.
  std::unique_ptr<TSolutionGrid> Grid = NewSolutionGrid();
};

}  // namespace rollcoater
