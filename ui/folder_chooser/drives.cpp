/*
 * Decides which mounted file systems count as drives, what kind each one is, and which drive a
 * folder belongs to. The decisions rest on the file system type, the device name and the mount
 * path; path tests share one helper that compares whole folder names.
 */
#include "ui/folder_chooser/drives.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace rollcoater {

namespace {

const QString Root = QStringLiteral("/");

bool IsNetworkType(const QByteArray& type) {
  static const QByteArray types[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs",
                                     "fuse.sshfs", "9p", "ceph", "afs"};
  return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// A path inside a folder, or the folder itself.
bool IsWithin(const QString& path, const QString& folder) {
  // Appending a slash to the root would give "//", which ordinary absolute paths do not start
  // with.
  if (folder == Root) return path.startsWith(Root);
  // The added slash keeps /media2 from counting as inside /media.
  return path == folder || path.startsWith(folder + Root);
}

}  // namespace

TDriveKind DriveKindOf(const QByteArray& fileSystemType, const QString& root) {
  // The type is tested before the place, so a network share mounted under /media is still Network.
  if (IsNetworkType(fileSystemType)) return TDriveKind::Network;
  if (fileSystemType == "iso9660" || fileSystemType == "udf") return TDriveKind::Optical;
  if (IsWithin(root, QStringLiteral("/media")) || IsWithin(root, QStringLiteral("/run/media")))
    return TDriveKind::Removable;
  return TDriveKind::Fixed;
}

bool IsDriveVolume(const QByteArray& device, const QByteArray& fileSystemType) {
  // Network shares come first because their device, such as server:/share, does not start with
  // /dev/.
  if (IsNetworkType(fileSystemType)) return true;
  if (fileSystemType == "squashfs") return false;  // read-only package images
  return device.startsWith("/dev/");
}

QList<TDrive> ListDrives() {
  QList<TDrive> drives;
  const QStorageInfo root(Root);
  drives.append({Root, DriveKindOf(root.fileSystemType(), Root)});
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString path = volume.rootPath();
    if (path == Root || !volume.isValid() || !volume.isReady() || !QFileInfo(path).isDir()) continue;
    if (!IsDriveVolume(volume.device(), volume.fileSystemType())) continue;
    // A mount point can be listed more than once when file systems are stacked on it; the first
    // one met is kept.
    const bool known = std::any_of(drives.begin(), drives.end(),
                                   [&](const TDrive& d) { return d.Root == path; });
    if (!known) drives.append({path, DriveKindOf(volume.fileSystemType(), path)});
  }
  // Sorting starts at the second entry to keep "/" in front; the list has at least that one entry.
  std::sort(drives.begin() + 1, drives.end(),
            [](const TDrive& a, const TDrive& b) { return a.Root < b.Root; });
  return drives;
}

QString DriveOf(const QList<TDrive>& drives, const QString& folder) {
  QString best;
  for (const TDrive& drive : drives)
    if (IsWithin(folder, drive.Root) && drive.Root.size() > best.size()) best = drive.Root;
  return best;
}

}  // namespace rollcoater
