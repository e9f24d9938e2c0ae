/*
 * Reads folders from the disk for the folder chooser and finds out why one cannot be entered. Both
 * listings ask QDir for unsorted entries and put them in order through NameLess. Nothing is kept
 * between calls, so each listing is read anew.
 */
#include "ui/folder_chooser/folder_listing.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace rollcoater {

namespace {

QStringList Sorted(QStringList names) {
  std::sort(names.begin(), names.end(), NameLess);
  return names;
}

}  // namespace

QString CannotEnterDescription(TCannotEnter why, const QString& name) {
  return QString::fromStdString(CannotEnterText(why, name.toStdString()));
}

// The second comparison keeps distinct names from counting as equal: "a" and "A" tie without case,
// then "A" (65) goes before "a" (97).
bool NameLess(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c < 0 : a < b;
}

QStringList ListFolderFiles(const QString& folder) {
  QStringList names;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  // QDir::Files lets links to files through as well; they are dropped here.
  for (const QFileInfo& entry : entries)
    if (entry.isFile() && !entry.isSymLink()) names << entry.fileName();
  return Sorted(names);
}

QStringList ListSubfolders(const QString& folder) {
  return Sorted(QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                       QDir::Unsorted));
}

// "/data/runs" gives "/", "/data" and "/data/runs"; "/" gives only itself, since empty parts are
// skipped.
QStringList FolderPath(const QString& folder) {
  QStringList path = {QStringLiteral("/")};
  QString walked;
  for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    walked += QLatin1Char('/') + part;
    path << walked;
  }
  return path;
}

QString WhyFolderCannotBeEntered(const QString& folder) {
  const QFileInfo info(folder);
  if (!info.exists()) return CannotEnterDescription(TCannotEnter::Missing, folder);
  if (!info.isDir()) return CannotEnterDescription(TCannotEnter::NotAFolder, folder);
  if (!info.isReadable() || !info.isExecutable()) return CannotEnterDescription(TCannotEnter::AccessDenied, folder);
  return {};
}

}  // namespace rollcoater
