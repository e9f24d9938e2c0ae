#pragma once
// The folder chooser of the main window: the drive combo box, the folder list
// and the file list, linked in that order. The folder the folder list shows
// as current is always the process's current folder, where the results file goes.
#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/win32/folder_listing.h"

namespace rollcoater {

class TFolderChooser {
public:
  // Reports a drive or folder that cannot be entered (UTF-8 text).
  using TReport = std::function<void(const std::string& description)>;

  // Lists the drives and shows the process's current folder in all three.
  void Attach(HWND drives, HWND folders, HWND files, TReport report);

  // Makes a folder the process's current folder and rebuilds both lists
  // around it. A folder that cannot be entered is reported and nothing moves.
  bool OpenFolder(const std::wstring& folder);

  // Opens the last folder visited on a drive, or its root.
  bool OpenDrive(const std::wstring& root);

  // Makes the file list's folder the current folder again and lists its files anew.
  bool RefreshFileList();

  // WM_COMMAND from one of the three: a drive chosen, a folder double-clicked.
  void Command(HWND control, int code);

  // WM_DRAWITEM of the drive combo box and the folder list, at `dpi`.
  void DrawItem(const DRAWITEMSTRUCT& item, int dpi);

  const std::wstring& Folder() const { return Current; }

private:
  struct TFolderRow {
    std::wstring Folder;
    int Depth;
    bool Open;  // the root, a folder on the path or the current folder
  };
  void Show(const std::wstring& folder);
  void ReadFiles(const std::wstring& folder);
  void SelectDrive(const std::wstring& root);
  void Refuse(TCannotEnter why, const std::wstring& name);

  HWND Drives = nullptr, Folders = nullptr, Files = nullptr;
  TReport Report;
  std::vector<TDrive> DriveList;
  std::vector<TFolderRow> Rows;
  std::wstring Current;      // the folder the folder list shows
  std::wstring FilesFolder;  // the folder the file list shows
  std::map<std::wstring, std::wstring> LastFolder;  // drive root -> last folder visited on it
};

}  // namespace rollcoater
