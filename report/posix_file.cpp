/*
 * Gives a file descriptor an owner that closes it on destruction unless it is not owned, and
 * builds whole-buffer reads and writes on it. Failures come back as errno values, with 0 for
 * success, and reads and writes interrupted by a signal are repeated.
 */
#include "report/posix_file.h"

#include <cerrno>
#include <utility>

namespace rollcoater {

TFileDescriptor TFileDescriptor::Open(const std::string& path, int flags, unsigned mode) {
  return TFileDescriptor(OpenFile(path, flags, mode));
}

TFileDescriptor::~TFileDescriptor() {
  if (fd_ >= 0 && owned_) CloseFile(fd_);
}

TFileDescriptor::TFileDescriptor(TFileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), owned_(other.owned_) {}

TFileDescriptor& TFileDescriptor::operator=(TFileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0 && owned_) CloseFile(fd_);
    fd_ = std::exchange(other.fd_, -1);
    owned_ = other.owned_;
  }
  return *this;
}

int TFileDescriptor::WriteAll(std::string_view text) const {
  while (!text.empty()) {
    const std::ptrdiff_t n = WriteSome(fd_, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes makes no progress, so it becomes EIO instead of an endless loop.
    if (n <= 0) return n < 0 ? errno : EIO;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

int TFileDescriptor::ReadAll(std::string& out, std::size_t limit) const {
  char buffer[65536];
  for (std::size_t total = 0;;) {
    const std::ptrdiff_t n = ReadSome(fd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    total += static_cast<std::size_t>(n);
    // Checked before appending, so out gains at most limit bytes; earlier chunks stay in it on
    // failure.
    if (total > limit) return EFBIG;
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

int ReadRegularFile(const std::string& path, std::size_t limit, std::string& out) {
  int fd = -1;
  std::uint64_t size = 0;
  if (const int err = OpenRegularFile(path, fd, size); err != 0) return err;
  const TFileDescriptor file(fd);
  // The size is only an early check; ReadAll counts again because the file may grow.
  if (size > limit) return EFBIG;
  out.reserve(out.size() + static_cast<std::size_t>(size));
  return file.ReadAll(out, limit);
}

int TFileDescriptor::Close() {
  // Cleared before closing, so the destructor cannot close the same number again even if this
  // close fails.
  const int fd = std::exchange(fd_, -1);
  if (fd < 0 || !owned_) return 0;
  return CloseFile(fd);
}

int CreateTemporaryFile(const TOutputTarget& target, TFileDescriptor& file, std::string& path) {
  int fd = -1;
  const int err = CreateTemporaryFile(target, fd, path);
  file = TFileDescriptor(fd);
  return err;
}

}  // namespace rollcoater
