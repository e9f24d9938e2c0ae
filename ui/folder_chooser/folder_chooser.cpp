/*
 * Keeps the drive selector, both lists and the process's current folder in step. A chosen drive
 * goes through OpenDrive into OpenFolder, a chosen folder straight into OpenFolder. There the
 * target is checked first; then either the current folder changes and Show updates the controls,
 * or Refuse leaves both lists alone and emits CannotEnter. Show also records the folder in
 * LastFolder, which OpenDrive reads later.
 */
#include "ui/folder_chooser/folder_chooser.h"

#include <QDir>
#include <QStorageInfo>

#include "ui/folder_chooser/directory_list_box.h"
#include "ui/folder_chooser/drive_combo_box.h"
#include "ui/folder_chooser/file_list_box.h"
#include "ui/folder_chooser/folder_listing.h"

namespace rollcoater {

TFolderChooser::TFolderChooser(TDriveComboBox* drives, TDirectoryListBox* folders,
                               TFileListBox* files, const QList<TDrive>& driveList,
                               QObject* parent)
    : QObject(parent), Drives(drives), Folders(folders), Files(files) {
  // Must come before Show, which looks up the folder's drive in this list.
  Drives->SetDrives(driveList);
  Show(QDir::currentPath());
  // Connected after the first Show, so signals the controls may emit while being filled do not
  // come back into this object.
  connect(Drives, &TDriveComboBox::DriveChosen, this, &TFolderChooser::OpenDrive);
  connect(Folders, &TDirectoryListBox::FolderOpened, this, &TFolderChooser::OpenFolder);
}

bool TFolderChooser::OpenFolder(const QString& folder) {
  const QString why = WhyFolderCannotBeEntered(folder);
  if (!why.isEmpty()) {
    Refuse(why);
    return false;
  }
  if (!QDir::setCurrent(folder)) {
    Refuse(CannotEnterDescription(TCannotEnter::CannotOpen, folder));
    return false;
  }
  // Takes the path back from the process, so a relative argument is shown and remembered as an
  // absolute path.
  Show(QDir::currentPath());
  return true;
}

bool TFolderChooser::OpenDrive(const QString& root) {
  const QStorageInfo volume(root);
  if (!volume.isValid() || !volume.isReady()) {
    Refuse(CannotEnterDescription(TCannotEnter::DriveNotReady, root));
    return false;
  }
  // A last folder that has gone since is forgotten: the drive opens at its root.
  const QString last = DriveFolder(root);
  // With nothing remembered, last equals root and OpenFolder alone checks it.
  if (last != root && !WhyFolderCannotBeEntered(last).isEmpty()) {
    LastFolder.remove(root);
    return OpenFolder(root);
  }
  return OpenFolder(last);
}

bool TFolderChooser::RefreshFileList() {
  const QString folder = Files->Folder();
  const QString why = WhyFolderCannotBeEntered(folder);
  if (!why.isEmpty()) {
    Refuse(why);
    return false;
  }
  if (!QDir::setCurrent(folder)) {
    Refuse(CannotEnterDescription(TCannotEnter::CannotOpen, folder));
    return false;
  }
  Files->Read(folder);
  return true;
}

void TFolderChooser::Show(const QString& folder) {
  const QString drive = DriveOf(Drives->Drives(), folder);
  LastFolder.insert(drive, folder);
  Drives->SelectDrive(drive);
  Folders->ShowFolder(folder);
  Files->Read(folder);
}

// The drive selector goes back to the drive of the folder still shown.
void TFolderChooser::Refuse(const QString& description) {
  Drives->SelectDrive(DriveOf(Drives->Drives(), Folders->Folder()));
  emit CannotEnter(description);
}

}  // namespace rollcoater
