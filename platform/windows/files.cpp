#include "platform/files.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/windows/utf16.h"

namespace rollcoater {
namespace {

// The C run-time takes at most INT_MAX bytes a call.
unsigned CallSize(std::size_t size) { return static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)); }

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

}  // namespace rollcoater
