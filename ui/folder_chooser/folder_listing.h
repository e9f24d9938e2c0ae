#pragma once
// What the folder chooser reads from the disk, read synchronously with QDir.
#include <QString>
#include <QStringList>

#include "ui/layout/chooser_texts.h"

namespace rollcoater {

// Name order without regard to case; names equal but for case in a fixed order.
bool NameLess(const QString& a, const QString& b);

// The ordinary files of a folder: regular files only, no hidden ones (names
// starting with "."), in name order.
QStringList ListFolderFiles(const QString& folder);

// The subfolders of a folder, hidden ones too, in name order.
QStringList ListSubfolders(const QString& folder);

// The folders from the root down to an absolute folder, both included.
QStringList FolderPath(const QString& folder);

// The error report's text for a drive or folder that cannot be entered.
QString CannotEnterDescription(TCannotEnter why, const QString& name);

// Empty when the folder can be made the current folder and be listed;
// otherwise a description of why not.
QString WhyFolderCannotBeEntered(const QString& folder);

}  // namespace rollcoater
