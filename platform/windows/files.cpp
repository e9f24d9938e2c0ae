#include "platform/files.h"
#include "platform/temporary_name.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <process.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/windows/utf16.h"

namespace rollcoater {
namespace {

// The C run-time takes at most INT_MAX bytes a call.
unsigned CallSize(std::size_t size) { return static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)); }

// The errno of a Win32 error, for the messages that name the cause.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    default: return EIO;
  }
}

// True for a name that opens something other than a file on a disk (NUL, CON, a pipe).
bool IsDevice(const std::wstring& path) {
  const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool device = GetFileType(h) != FILE_TYPE_DISK;
  CloseHandle(h);
  return device;
}

}  // namespace

int OpenFile(const std::string& path, int flags, unsigned mode) {
  std::wstring wide;
  if (!ToUtf16(path, wide)) {
    errno = EINVAL;
    return -1;
  }
  // Windows knows only read-only files: any write bit of `mode` makes a writable one.
  const int permission = (mode & 0222) != 0 ? _S_IREAD | _S_IWRITE : _S_IREAD;
  return ::_wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, permission);
}

std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size) { return ::_write(fd, data, CallSize(size)); }

std::ptrdiff_t ReadSome(int fd, char* data, std::size_t size) { return ::_read(fd, data, CallSize(size)); }

int CloseFile(int fd) { return ::_close(fd) == 0 ? 0 : errno; }

int OpenRegularFile(const std::string& path, int& fd, std::uint64_t& size) {
  fd = -1;
  std::wstring wide;
  if (!ToUtf16(path, wide)) return EINVAL;
  // Windows refuses to open a folder as a file (EACCES): ask first.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EISDIR;
  fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (fd < 0) return errno;
  struct _stat64 st {};
  int err = 0;
  // A pipe, a console or the NUL device is no file on a disk.
  if (GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) != FILE_TYPE_DISK) err = NotARegularFile;
  else if (::_fstat64(fd, &st) != 0) err = errno;
  else if ((st.st_mode & _S_IFMT) != _S_IFREG) err = NotARegularFile;
  if (err != 0) {
    ::_close(fd);
    fd = -1;
    return err;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

int FindOutputTarget(const std::string& path, TOutputTarget& t) {
  if (path.empty()) return ENOENT;
  t = {};
  t.Path = path;
  // "C:name" names a file in the current folder of drive C.
  const std::size_t slash = path.find_last_of("/\\");
  const bool drive = slash == std::string::npos && path.size() > 1 && path[1] == ':';
  t.Folder = slash != std::string::npos ? path.substr(0, slash + 1) : drive ? path.substr(0, 2) : ".";
  t.Name = slash != std::string::npos ? path.substr(slash + 1) : drive ? path.substr(2) : path;
  if (t.Name.empty() || t.Name == "." || t.Name == "..") return EISDIR;
  std::wstring wide;
  if (!ToUtf16(path, wide)) return EINVAL;
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // NUL, CON and the like have no attributes on some systems.
    if (IsDevice(wide)) {
      t.Kind = TTargetKind::Other;
      return 0;
    }
    if (error != ERROR_FILE_NOT_FOUND) return ErrnoOf(error);
    t.Kind = TTargetKind::Missing;
    return 0;
  }
  t.Kind = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TTargetKind::Folder
           : IsDevice(wide)                            ? TTargetKind::Other
                                                       : TTargetKind::Regular;
  t.Writable = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
  return 0;
}

int CreateTemporaryFile(const TOutputTarget& t, int& fd, std::string& path) {
  fd = -1;
  constexpr std::size_t MostNameBytes = 200;  // the suffix stays within the 255 characters of a name
  const std::string folder = t.Folder.ends_with('/') || t.Folder.ends_with('\\') || t.Folder.ends_with(':')
                                 ? t.Folder
                                 : t.Folder + "\\";
  const std::string stem = folder + "." + t.Name.substr(0, MostNameBytes) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryFileName(stem, static_cast<std::uint64_t>(::_getpid()));
    fd = OpenFile(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    path = std::move(name);
    return 0;
  }
  return EEXIST;
}

int RenameOverFile(const std::string& from, const std::string& to) {
  std::wstring wideFrom, wideTo;
  if (!ToUtf16(from, wideFrom) || !ToUtf16(to, wideTo)) return EINVAL;
  // The file's data is on the disk before its name replaces the target's.
  if (MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  return ErrnoOf(GetLastError());
}

void RemoveFile(const std::string& path) {
  std::wstring wide;
  if (ToUtf16(path, wide)) ::_wunlink(wide.c_str());
}

}  // namespace rollcoater
