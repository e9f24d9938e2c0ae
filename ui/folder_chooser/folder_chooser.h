#pragma once
// The folder chooser of the main window: drive selector, folder list and file
// list, linked in that order. The folder the folder list shows as current is
// always the process's current folder, where the results file goes.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include "ui/folder_chooser/drives.h"

namespace rollcoater {

class TDirectoryListBox;
class TDriveComboBox;
class TFileListBox;

class TFolderChooser : public QObject {
  Q_OBJECT

public:
  // Lists the drives and shows the process's current folder in all three
  // controls.
  TFolderChooser(TDriveComboBox* drives, TDirectoryListBox* folders, TFileListBox* files,
                 const QList<TDrive>& driveList, QObject* parent);

  // Makes a folder the process's current folder and rebuilds both lists
  // around it. A folder that cannot be entered is reported and nothing moves.
  bool OpenFolder(const QString& folder);

  // Opens the last folder visited on a drive, or its root; a last folder
  // that cannot be entered any more is forgotten and the root opened instead.
  bool OpenDrive(const QString& root);

  // Makes the file list's folder the process's current folder again, empties
  // the file list and lists the folder's files anew. A folder that cannot be
  // entered any more is reported and the list stays as it was.
  bool RefreshFileList();

  // The folder a drive opens at.
  QString DriveFolder(const QString& root) const { return LastFolder.value(root, root); }

signals:
  // A drive or folder could not be entered; the description says why.
  void CannotEnter(const QString& description);

private:
  void Show(const QString& folder);
  void Refuse(const QString& description);

  TDriveComboBox* Drives;
  TDirectoryListBox* Folders;
  TFileListBox* Files;
  QHash<QString, QString> LastFolder;  // drive root -> last folder visited on it
};

}  // namespace rollcoater
