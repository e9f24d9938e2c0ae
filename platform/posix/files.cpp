#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rollcoater {

int OpenFile(const std::string& path, int flags, unsigned mode) {
  return ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
}

std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

std::ptrdiff_t ReadSome(int fd, char* data, std::size_t size) { return ::read(fd, data, size); }

int CloseFile(int fd) {
  // After EINTR the descriptor is gone all the same on Linux.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

int OpenRegularFile(const std::string& path, int& fd, std::uint64_t& size) {
  // O_NONBLOCK: a FIFO without a writer would block open() before the check below.
  fd = OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) return errno;
  struct stat st {};
  int err = 0;
  if (::fstat(fd, &st) != 0) err = errno;
  else if (S_ISDIR(st.st_mode)) err = EISDIR;
  else if (!S_ISREG(st.st_mode)) err = NotARegularFile;
  else if (const int flags = ::fcntl(fd, F_GETFL); flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) err = errno;
  if (err != 0) {
    ::close(fd);
    fd = -1;
    return err;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

}  // namespace rollcoater
