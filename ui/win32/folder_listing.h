#pragma once
// What the folder chooser reads from the disk, read synchronously: the
// machine's drives with their kinds, a folder's files and subfolders.
#include <optional>
#include <string>
#include <vector>

#include "ui/layout/chooser_texts.h"
#include "ui/layout/glyph_art.h"

namespace rollcoater {

struct TDrive {
  std::wstring Root;  // "C:\"
  TDriveKind Kind = TDriveKind::Fixed;
};

// The drives the machine has, by letter.
std::vector<TDrive> ListDrives();

// The drive root of an absolute folder: "C:\" for "C:\a\b", "\\server\share\" for a share.
std::wstring DriveRootOf(const std::wstring& folder);

// Whether a drive has a medium and can be read.
bool DriveReady(const std::wstring& root);

// Name order without regard to case; names equal but for case in a fixed order.
bool NameLess(const std::wstring& a, const std::wstring& b);

// The ordinary files of a folder (no folders, hidden or system files), in name order.
std::vector<std::wstring> ListFolderFiles(const std::wstring& folder);

// The subfolders of a folder, hidden ones too, in name order.
std::vector<std::wstring> ListSubfolders(const std::wstring& folder);

// The folders from the drive's root down to an absolute folder, both included.
std::vector<std::wstring> FolderPath(const std::wstring& folder);

// A subfolder's full name.
std::wstring Joined(const std::wstring& folder, const std::wstring& name);

// Why a folder cannot be made the current folder and be listed; nothing when it can.
std::optional<TCannotEnter> WhyFolderCannotBeEntered(const std::wstring& folder);

// The process's current folder.
std::wstring CurrentFolder();

}  // namespace rollcoater
