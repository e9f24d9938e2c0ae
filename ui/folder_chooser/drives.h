#pragma once
// The drives of the drive selector. This system has no drive letters: a drive
// is a mounted file system, named by the folder it is mounted on.
#include <QByteArray>
#include <QList>
#include <QString>

#include "ui/art/folder_glyphs.h"

namespace rollcoater {

struct TDrive {
  QString Root;  // the mount point; "/" for the file-system root
  TDriveKind Kind = TDriveKind::Fixed;
  friend bool operator==(const TDrive&, const TDrive&) = default;
};

// The kind a mounted file system shows as: by its type (network shares,
// optical discs) or by where it is mounted (removable media).
TDriveKind DriveKindOf(const QByteArray& fileSystemType, const QString& root);

// Whether a mounted file system counts as a drive: one on a device or a
// network share; not a package image, a memory or a kernel file system.
bool IsDriveVolume(const QByteArray& device, const QByteArray& fileSystemType);

// The mounted file systems that are drives and ready, "/" first (always
// there), then in order of their roots.
QList<TDrive> ListDrives();

// The drive that holds a folder: the one whose root is the longest leading
// part of the folder's path. "/" holds every folder; empty when it is missing.
QString DriveOf(const QList<TDrive>& drives, const QString& folder);

}  // namespace rollcoater
