/*
 * Keeps a drive combo box, a folder list and a file list in step with the process's current
 * folder. A folder to be opened is checked, made the current folder and then shown by Show, which
 * rebuilds the rows from what CurrentFolder returns. A failure on the way goes through Refuse and
 * leaves both lists as they were. Attach has to come first, since it stores the handles and fills
 * DriveList. The item numbers of the combo box and the folder list are indexes into DriveList and
 * Rows, so the strings must be added in the same order as those vectors.
 */
#include "ui/win32/folder_chooser.h"

#include <windowsx.h>

#include <cwctype>
#include <utility>

#include "ui/layout/main_window_layout.h"
#include "ui/layout/pixel_art.h"
#include "ui/win32/art_bitmaps.h"
#include "ui/win32/wide_text.h"

namespace rollcoater {

namespace {

// TRUE ignores case, so "c:\" and "C:\" are the same folder, and an ordinal comparison does not
// depend on the user's language.
bool SameFolder(const std::wstring& a, const std::wstring& b) {
  return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) == CSTR_EQUAL;
}

// "C:\" shows as "c:".
std::wstring DriveText(const std::wstring& root) {
  // Only a root with a colon in second place is cut to two characters; a share's root stays whole.
  std::wstring text = root.substr(0, root.size() > 1 && root[1] == L':' ? 2 : root.size());
  if (!text.empty()) text[0] = wchar_t(std::towlower(text[0]));
  return text;
}

// A root such as "C:\" ends in its separator and gives an empty string, which is why DrawItem
// shows the whole folder at depth 0.
std::wstring LastName(const std::wstring& folder) {
  const std::size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? folder : folder.substr(slash + 1);
}

// A glyph of the chooser at the list's density, then the row's text.
void DrawRow(const DRAWITEMSTRUCT& item, int dpi, int indent, TPixelArtRows art, const std::wstring& text) {
  HDC dc = item.hDC;
  // The closed part of the combo box is drawn with ODS_COMBOBOXEDIT and keeps the window colours
  // even while its item is selected.
  const bool selected = (item.itemState & ODS_SELECTED) != 0 && (item.itemState & ODS_COMBOBOXEDIT) == 0;
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const int side = MulDiv(ChooserGlyphSize, dpi, 96);
  const int rowHeight = item.rcItem.bottom - item.rcItem.top;
  int x = item.rcItem.left + MulDiv(indent + 2, dpi, 96);
  HBITMAP glyph = ArgbBitmap(ArtAtSize(ArgbFromPixelArt(art), side));
  DrawArgbBitmap(dc, glyph, x, item.rcItem.top + (rowHeight - side) / 2, side);
  DeleteObject(glyph);
  x += side + MulDiv(4, dpi, 96);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT text_rect = item.rcItem;
  text_rect.left = x;
  // DT_NOPREFIX keeps an "&" in a folder's name from being taken as an underline mark.
  DrawTextW(dc, text.c_str(), int(text.size()), &text_rect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) DrawFocusRect(dc, &item.rcItem);
}

}  // namespace

void TFolderChooser::Attach(HWND drives, HWND folders, HWND files, TReport report) {
  Drives = drives;
  Folders = folders;
  Files = files;
  Report = std::move(report);
  DriveList = ListDrives();
  for (const TDrive& drive : DriveList) ComboBox_AddString(Drives, DriveText(drive.Root).c_str());
  Show(CurrentFolder());
}

bool TFolderChooser::OpenFolder(const std::wstring& folder) {
  // Checked before the change of folder, so that the user gets the particular reason and not just
  // a general failure.
  if (const auto why = WhyFolderCannotBeEntered(folder)) {
    Refuse(*why, folder);
    return false;
  }
  if (!SetCurrentDirectoryW(folder.c_str())) {
    Refuse(TCannotEnter::CannotOpen, folder);
    return false;
  }
  // The name is read back from the system, so the lists show the full path even if `folder` was
  // given in another form.
  Show(CurrentFolder());
  return true;
}

bool TFolderChooser::OpenDrive(const std::wstring& root) {
  // Asked first, so that a drive without a medium is reported as not ready and not as a missing
  // folder.
  if (!DriveReady(root)) {
    Refuse(TCannotEnter::DriveNotReady, DriveText(root));
    return false;
  }
  // A last folder that has gone since is forgotten: the drive opens at its root.
  const auto last = LastFolder.find(root);
  if (last == LastFolder.end()) return OpenFolder(root);
  const std::wstring folder = last->second;
  if (WhyFolderCannotBeEntered(folder)) {
    LastFolder.erase(last);
    return OpenFolder(root);
  }
  return OpenFolder(folder);
}

bool TFolderChooser::RefreshFileList() {
  // Works from FilesFolder and leaves the folder list alone; the current folder is set again in
  // case it has moved since the files were listed.
  if (const auto why = WhyFolderCannotBeEntered(FilesFolder)) {
    Refuse(*why, FilesFolder);
    return false;
  }
  if (!SetCurrentDirectoryW(FilesFolder.c_str())) {
    Refuse(TCannotEnter::CannotOpen, FilesFolder);
    return false;
  }
  ReadFiles(FilesFolder);
  return true;
}

// A choice from the open drive list counts at CBN_SELENDOK. CBN_SELCHANGE counts only with the
// list closed, as when the arrow keys change the drive, so that moving through the open list opens
// nothing.
void TFolderChooser::Command(HWND control, int code) {
  if (control == Folders && code == LBN_DBLCLK) {
    const int row = ListBox_GetCurSel(Folders);
    // OpenFolder receives a reference into Rows, which Show clears. It must not use its argument
    // after calling Show, and Show must be given a string of its own.
    if (row >= 0 && std::size_t(row) < Rows.size()) OpenFolder(Rows[std::size_t(row)].Folder);
  } else if (control == Drives && (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !ComboBox_GetDroppedState(Drives)))) {
    const int index = ComboBox_GetCurSel(Drives);
    if (index < 0 || std::size_t(index) >= DriveList.size()) return;
    const std::wstring& root = DriveList[std::size_t(index)].Root;
    // Nothing is reopened for the drive already shown, so a second notification for the same
    // choice has no effect.
    if (!SameFolder(root, DriveRootOf(Current))) OpenDrive(root);
  }
}

void TFolderChooser::DrawItem(const DRAWITEMSTRUCT& item, int dpi) {
  // The number -1 stands for no item, as in an empty list that has the focus; only the background
  // is painted.
  if (item.itemID == UINT(-1)) {
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    return;
  }
  const std::size_t i = item.itemID;
  if (item.hwndItem == Drives && i < DriveList.size())
    DrawRow(item, dpi, 0, DriveArt(DriveList[i].Kind), DriveText(DriveList[i].Root));
  else if (item.hwndItem == Folders && i < Rows.size())
    DrawRow(item, dpi, Rows[i].Depth * FolderIndentPerDepth, FolderArt(Rows[i].Open),
            Rows[i].Depth == 0 ? Rows[i].Folder : LastName(Rows[i].Folder));
}

void TFolderChooser::Show(const std::wstring& folder) {
  Current = folder;
  const std::wstring root = DriveRootOf(folder);
  LastFolder[root] = folder;
  SelectDrive(root);
  Rows.clear();
  SendMessageW(Folders, WM_SETREDRAW, FALSE, 0);
  ListBox_ResetContent(Folders);
  const std::vector<std::wstring> path = FolderPath(folder);
  // For "C:\a\b" the rows are "C:\", "C:\a" and "C:\a\b" at depths 0 to 2, all open; the
  // subfolders follow at depth 3 and row 2 is selected.
  for (std::size_t depth = 0; depth < path.size(); ++depth) Rows.push_back({path[depth], int(depth), true});
  for (const std::wstring& name : ListSubfolders(folder)) Rows.push_back({Joined(folder, name), int(path.size()), false});
  for (const TFolderRow& row : Rows) ListBox_AddString(Folders, LastName(row.Folder).c_str());
  ListBox_SetCurSel(Folders, int(path.size()) - 1);
  SendMessageW(Folders, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Folders, nullptr, TRUE);
  ReadFiles(folder);
}

void TFolderChooser::ReadFiles(const std::wstring& folder) {
  FilesFolder = folder;
  SendMessageW(Files, WM_SETREDRAW, FALSE, 0);
  ListBox_ResetContent(Files);
  for (const std::wstring& name : ListFolderFiles(folder)) ListBox_AddString(Files, name.c_str());
  SendMessageW(Files, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(Files, nullptr, TRUE);
}

void TFolderChooser::SelectDrive(const std::wstring& root) {
  for (std::size_t i = 0; i < DriveList.size(); ++i)
    if (SameFolder(DriveList[i].Root, root)) {
      ComboBox_SetCurSel(Drives, int(i));
      return;
    }
  // A folder on a network share has no letter in the list, so the combo box then shows no
  // selection.
  ComboBox_SetCurSel(Drives, -1);
}

// The drive combo box goes back to the drive of the folder still shown.
void TFolderChooser::Refuse(TCannotEnter why, const std::wstring& name) {
  SelectDrive(DriveRootOf(Current));
  if (Report) Report(CannotEnterText(why, Utf8(name)));
}

}  // namespace rollcoater
