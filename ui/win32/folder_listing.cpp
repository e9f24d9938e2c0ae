/*
 * Reads drives, files and subfolders through Win32 calls, and takes folder names apart and joins
 * them. ForEachEntry walks a folder both for the two lists, which filter by attribute and sort
 * with NameLess, and for the test whether a folder can be entered. DriveRootOf ends drive and
 * share roots in a separator, and FolderPath starts from such a root and extends it with Joined.
 * Nothing is kept between calls, so a result shows the disk as it was when read.
 */
#include "ui/win32/folder_listing.h"

#include <windows.h>

#include <algorithm>

namespace rollcoater {

namespace {

TDriveKind KindOf(UINT type) {
  switch (type) {
    case DRIVE_REMOVABLE: return TDriveKind::Removable;
    case DRIVE_CDROM: return TDriveKind::Optical;
    case DRIVE_REMOTE: return TDriveKind::Network;
    // Fixed disks come here, and so does any other type that ListDrives lets through, such as a
    // RAM disk.
    default: return TDriveKind::Fixed;
  }
}

bool EndsWithSeparator(const std::wstring& s) { return !s.empty() && (s.back() == L'\\' || s.back() == L'/'); }

// Calls `each` with every entry of a folder but "." and "..".
template <typename TEach>
bool ForEachEntry(const std::wstring& folder, TEach each) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW(Joined(folder, L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, 0);
  // WhyFolderCannotBeEntered reads GetLastError after this false, so nothing that changes the last
  // error may come before the return.
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") each(name, found.dwFileAttributes);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

std::vector<std::wstring> Sorted(std::vector<std::wstring> names) {
  std::sort(names.begin(), names.end(), NameLess);
  return names;
}

}  // namespace

std::vector<TDrive> ListDrives() {
  std::vector<TDrive> drives;
  const DWORD letters = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    // Bit 0 is drive A, so bit 2 set gives "C:\".
    if ((letters & (1u << i)) == 0) continue;
    const std::wstring root = {wchar_t(L'A' + i), L':', L'\\'};
    const UINT type = GetDriveTypeW(root.c_str());
    // An optical drive without a disc still has its type and stays in the list; DriveReady finds
    // out about the medium when the drive is opened.
    if (type == DRIVE_NO_ROOT_DIR || type == DRIVE_UNKNOWN) continue;
    drives.push_back({root, KindOf(type)});
  }
  return drives;
}

std::wstring DriveRootOf(const std::wstring& folder) {
  if (folder.size() >= 2 && folder[1] == L':') return folder.substr(0, 2) + L"\\";
  if (folder.rfind(L"\\\\", 0) == 0) {  // \\server\share\...
    // In "\\server\share\a" the separators are found at 8 and 14, and the first 14 characters plus
    // a backslash give "\\server\share\". Without a second separator the whole name is the root.
    const std::size_t server = folder.find(L'\\', 2);
    const std::size_t share = server == std::wstring::npos ? server : folder.find(L'\\', server + 1);
    return (share == std::wstring::npos ? folder : folder.substr(0, share)) + L"\\";
  }
  return folder;
}

bool DriveReady(const std::wstring& root) {
  const UINT old = SetErrorMode(SEM_FAILCRITICALERRORS);  // no system box for a drive without a medium
  const bool ready = GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
  // The error mode belongs to the whole process, so the old one is put back straight after the
  // call.
  SetErrorMode(old);
  return ready;
}

// Case folded to lower case, as the Qt program's file list compares names:
// "_x" comes before "a", which an upper-case fold would turn round.
bool NameLess(const std::wstring& a, const std::wstring& b) {
  std::wstring la = a, lb = b;
  if (!la.empty()) CharLowerBuffW(la.data(), DWORD(la.size()));
  if (!lb.empty()) CharLowerBuffW(lb.data(), DWORD(lb.size()));
  // Names that differ only in case are ordered by their own characters, "README" before "readme",
  // so the order does not depend on how the disk returned them.
  return la != lb ? la < lb : a < b;
}

std::vector<std::wstring> ListFolderFiles(const std::wstring& folder) {
  std::vector<std::wstring> names;
  // The result is ignored: a folder that cannot be read gives an empty list.
  ForEachEntry(folder, [&](const std::wstring& name, DWORD attributes) {
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0)
      names.push_back(name);
  });
  return Sorted(std::move(names));
}

std::vector<std::wstring> ListSubfolders(const std::wstring& folder) {
  std::vector<std::wstring> names;
  ForEachEntry(folder, [&](const std::wstring& name, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) names.push_back(name);
  });
  return Sorted(std::move(names));
}

std::vector<std::wstring> FolderPath(const std::wstring& folder) {
  const std::wstring root = DriveRootOf(folder);
  std::vector<std::wstring> path = {root};
  std::wstring walked = root;
  // For "C:\a\b" the walk starts at 3 and adds "C:\a", then "C:\a\b". A share named without a
  // final separator is shorter than its root, so the loop does not run.
  std::size_t at = root.size();
  while (at < folder.size()) {
    std::size_t end = folder.find_first_of(L"\\/", at);
    if (end == std::wstring::npos) end = folder.size();
    // A doubled or final separator leaves an empty piece, which is skipped.
    if (end > at) {
      walked = Joined(walked, folder.substr(at, end - at));
      path.push_back(walked);
    }
    at = end + 1;
  }
  return path;
}

std::wstring Joined(const std::wstring& folder, const std::wstring& name) {
  return EndsWithSeparator(folder) ? folder + name : folder + L"\\" + name;
}

std::optional<TCannotEnter> WhyFolderCannotBeEntered(const std::wstring& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return GetLastError() == ERROR_ACCESS_DENIED ? TCannotEnter::AccessDenied : TCannotEnter::Missing;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return TCannotEnter::NotAFolder;
  // The attributes can be readable where the listing is refused, so a listing is tried too. Only a
  // refusal counts: a search may also fail because the root of an empty drive has no entry to
  // find.
  if (!ForEachEntry(folder, [](const std::wstring&, DWORD) {}) && GetLastError() == ERROR_ACCESS_DENIED)
    return TCannotEnter::AccessDenied;
  return std::nullopt;
}

std::wstring CurrentFolder() {
  std::wstring folder(MAX_PATH, L'\0');
  DWORD n = GetCurrentDirectoryW(DWORD(folder.size()), folder.data());
  // When the buffer is too small the call returns the size needed with the terminator; otherwise
  // it returns the length without it. On failure n is 0 and the result is empty.
  if (n > folder.size()) {
    folder.resize(n);
    n = GetCurrentDirectoryW(DWORD(folder.size()), folder.data());
  }
  folder.resize(n);
  return folder;
}

}  // namespace rollcoater
