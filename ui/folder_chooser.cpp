/*
 * Fills a drive selector, a folder list and a file list from one stored folder, taken from the
 * process's current folder at construction. Each fill empties its control and reads the system
 * again, so nothing is cached between calls. A refresh rebuilds the file list alone.
 */
#include "ui/folder_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QStorageInfo>

#include <algorithm>

namespace rollcoater {

QStringList ListFolderFiles(const QString& folder) {
  QStringList names;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  // QFileInfo::isFile follows links, so a link to a file needs the separate test to be left out.
  for (const QFileInfo& entry : entries)
    if (entry.isFile() && !entry.isSymLink()) names << entry.fileName();
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;  // names equal but for case in a fixed order
  });
  return names;
}

TFolderChooser::TFolderChooser(QComboBox* drives, QListWidget* folders, QListWidget* files)
    : Drives(drives), Folders(folders), Files(files), Folder(QDir::currentPath()) {
  FillDrives();
  FillFolders();
  FillFiles();
}

void TFolderChooser::RefreshFileList() {
  // The process's folder may have moved since construction; this sets it back to the stored one.
  QDir::setCurrent(Folder);
  FillFiles();
}

void TFolderChooser::FillDrives() {
  Drives->clear();
  Drives->addItem(QStorageInfo(Folder).rootPath());
  Drives->setCurrentIndex(0);
}

// The root, each folder down to the current one, then its subfolders,
// indented by depth; the current folder's row selected.
void TFolderChooser::FillFolders() {
  Folders->clear();
  const QString path = QDir(Folder).absolutePath();
  const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  Folders->addItem(QStringLiteral("/"));
  for (qsizetype i = 0; i < parts.size(); ++i)
    Folders->addItem(QString(int(i + 1) * 2, QLatin1Char(' ')) + parts[i]);
  // Must come before the subfolders are added, while the last row is still the current folder. For
  // /home/user that is row 2, indented by 4 spaces; its subfolders get 6.
  Folders->setCurrentRow(Folders->count() - 1);
  const QString indent(int(parts.size() + 1) * 2, QLatin1Char(' '));
  const QStringList subfolders =
      QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : subfolders) Folders->addItem(indent + name);
}

void TFolderChooser::FillFiles() {
  Files->clear();
  Files->addItems(ListFolderFiles(Folder));
}

}  // namespace rollcoater
