#pragma once
// DirectoryListBox1: the folder list. It shows the root, each folder on the
// path down to its folder, the folder itself and then its subfolders, each row
// indented by its depth; a double-click on a row asks to open that folder.
#include <QListWidget>
#include <QString>

#include "ui/layout/main_window_layout.h"

namespace rollcoater {

class TDirectoryListBox : public QListWidget {
  Q_OBJECT

public:
  static constexpr int RowHeight = FolderRowHeight;
  static constexpr int IndentPerDepth = FolderIndentPerDepth;

  explicit TDirectoryListBox(QWidget* parent);

  // Rebuilds the list around an absolute folder and selects its row. Reads the
  // subfolders from the disk.
  void ShowFolder(const QString& folder);

  // The folder the list was last built around.
  const QString& Folder() const { return Current; }

  // The folder of a row and its depth (the root: 0).
  QString FolderAt(int row) const;
  int DepthAt(int row) const;

signals:
  // A row was double-clicked. Only a double-click opens a folder: Enter in the
  // list belongs to the window's OK button.
  void FolderOpened(const QString& folder);

private:
  void AddRow(const QString& folder, const QString& text, int depth, bool open);

  QString Current;
};

}  // namespace rollcoater
