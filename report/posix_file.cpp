#include "report/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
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

namespace {

// Links followed before giving up, as the kernel does.
constexpr int MostLinks = 40;

void SplitName(TOutputTarget& t) {
  const std::size_t slash = t.Path.rfind('/');
  t.Folder = slash == std::string::npos ? "." : slash == 0 ? "/" : t.Path.substr(0, slash);
  t.Name = slash == std::string::npos ? t.Path : t.Path.substr(slash + 1);
}

}  // namespace

int FindOutputTarget(const std::string& path, TOutputTarget& t) {
  if (path.empty()) return ENOENT;
  t = {};
  t.Path = path;
  for (int links = 0;; ++links) {
    SplitName(t);
    if (t.Name.empty() || t.Name == "." || t.Name == "..") return EISDIR;
    struct stat st {};
    if (::lstat(t.Path.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      t.Kind = TTargetKind::Missing;
      return 0;
    }
    if (S_ISLNK(st.st_mode)) {
      if (links == MostLinks) return ELOOP;
      std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
      const ssize_t n = ::readlink(t.Path.c_str(), to.data(), to.size());
      if (n < 0) return errno;
      if (static_cast<std::size_t>(n) >= to.size()) return ENAMETOOLONG;  // changed meanwhile
      to.resize(static_cast<std::size_t>(n));
      t.Path = to.starts_with('/') ? to : t.Folder + "/" + to;
      continue;
    }
    t.Kind = S_ISREG(st.st_mode) ? TTargetKind::Regular : S_ISDIR(st.st_mode) ? TTargetKind::Folder : TTargetKind::Other;
    t.Mode = st.st_mode & 07777;
    t.Owner = st.st_uid;
    t.Group = st.st_gid;
    // A file without any write permission is read-only for root as well.
    t.Writable = (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, t.Path.c_str(), W_OK, AT_EACCESS) == 0;
    return 0;
  }
}

int CreateTemporaryFile(const TOutputTarget& t, TFileDescriptor& file, std::string& path) {
  static std::atomic<std::uint64_t> counter{0};
  constexpr std::size_t MostNameBytes = 200;  // the suffix stays within NAME_MAX
  const std::string stem = t.Folder + "/." + t.Name.substr(0, MostNameBytes) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    // A name no other process or writer picks: the process, a count, the clock.
    std::uint64_t key = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^ counter.fetch_add(1) << 20 ^
                        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string name = stem;
    for (int i = 0; i < 8; ++i, key >>= 5) name += "abcdefghijklmnopqrstuvwxyz012345"[key & 31];
    name += ".tmp";
    file = TFileDescriptor::Open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
    if (!file.IsOpen()) {
      if (errno == EEXIST) continue;
      return errno;
    }
    path = std::move(name);
    if (t.Kind == TTargetKind::Regular) {
      // Best effort: a file of another owner is replaced by one of this process's.
      if (t.Owner != ::geteuid() || t.Group != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(file.Get(), t.Owner, t.Group);
      }
      if (::fchmod(file.Get(), static_cast<mode_t>(t.Mode)) != 0) {
        const int err = errno;
        file.Close();
        RemoveFile(path);
        return err;
      }
    }
    return 0;
  }
  return EEXIST;
}

int ReplaceFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace rollcoater
