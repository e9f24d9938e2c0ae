#pragma once
// The folder chooser of the main window: drive selector, folder list and file
// list, linked in that order. The folder it shows as current is always the
// process's current folder, where the results file goes.
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace rollcoater {

// The ordinary files of a folder: regular files only, no hidden ones (names
// starting with "."), sorted by name without regard to case.
QStringList ListFolderFiles(const QString& folder);

class TFolderChooser {
public:
  // Takes the process's current folder as the folder of all three controls.
  TFolderChooser(QComboBox* drives, QListWidget* folders, QListWidget* files);

  // Makes the file list's folder the process's current folder again, empties
  // the file list and lists the folder's files anew.
  void RefreshFileList();

  const QString& FileListFolder() const { return Folder; }

private:
  void FillDrives();
  void FillFolders();
  void FillFiles();

  QComboBox* Drives;
  QListWidget* Folders;
  QListWidget* Files;
  QString Folder;
};

}  // namespace rollcoater
