#include "report/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace rollcoater {

TFileDescriptor TFileDescriptor::Open(const std::string& path, int flags, unsigned mode) {
  return TFileDescriptor(::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode)));
}

TFileDescriptor::~TFileDescriptor() {
  if (fd_ >= 0 && owned_) ::close(fd_);
}

TFileDescriptor::TFileDescriptor(TFileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), owned_(other.owned_) {}

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0 && owned_) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    owned_ = other.owned_;
  }
  return *this;
}

int TFileDescriptor::WriteAll(std::string_view text) const {
  while (!text.empty()) {
    const ssize_t n = ::write(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int TFileDescriptor::ReadAll(std::string& out, std::size_t limit) const {
  char buffer[65536];
  for (std::size_t total = 0;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    total += static_cast<std::size_t>(n);
    if (total > limit) return EFBIG;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

int ReadRegularFile(const std::string& path, std::size_t limit, std::string& out) {
  // O_NONBLOCK: a FIFO without a writer would block open() before the check below.
  const TFileDescriptor file = TFileDescriptor::Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (!file.IsOpen()) return errno;
  struct stat st {};
  if (::fstat(file.Get(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return NotARegularFile;
  if (static_cast<std::uintmax_t>(st.st_size) > limit) return EFBIG;
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return errno;
  out.reserve(out.size() + static_cast<std::size_t>(st.st_size));
  return file.ReadAll(out, limit);
}

int TFileDescriptor::Close() {
  const int fd = std::exchange(fd_, -1);
  if (fd < 0 || !owned_) return 0;
  // After EINTR the descriptor is gone all the same on Linux.
  return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace rollcoater
