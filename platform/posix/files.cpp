/*
 * Reads input and prepares output so that a target file is replaced whole. FindOutputTarget
 * resolves the name, CreateTemporaryFile opens a new file beside the result, and RenameOverFile
 * can then put that file in the target's place. Sharing the target's folder keeps the rename
 * within one file system. No state is kept between calls, and failures come back as errno values,
 * except from RemoveFile.
 */
#include "platform/files.h"
#include "platform/temporary_name.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace rollcoater {

int OpenFile(const std::string& path, int flags, unsigned mode) {
  // Setting the flag within open leaves no moment in which another thread's fork and exec could
  // pass the descriptor on.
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
  // Asks about the descriptor, not the name, so the answer concerns the very file that was opened.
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

namespace {

// Links followed before giving up, as the kernel does.
constexpr int MostLinks = 40;

void SplitName(TOutputTarget& t) {
  const std::size_t slash = t.Path.rfind('/');
  // "a/b" splits into "a" and "b", and "/b" into "/" and "b"; "a/" leaves an empty name, which
  // FindOutputTarget answers with EISDIR.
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
      // A missing parent folder gives ENOENT too, so it counts as Missing here and fails only when
      // the temporary file is created.
      if (errno != ENOENT) return errno;
      t.Kind = TTargetKind::Missing;
      return 0;
    }
    if (S_ISLNK(st.st_mode)) {
      // Forty links are followed; a forty-first ends the search, so a loop of links terminates.
      if (links == MostLinks) return ELOOP;
      // The extra byte lets a completely filled buffer reveal a link that grew after lstat. A
      // reported size of 0 gets 256 bytes.
      std::string to(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
      const ssize_t n = ::readlink(t.Path.c_str(), to.data(), to.size());
      if (n < 0) return errno;
      if (static_cast<std::size_t>(n) >= to.size()) return ENAMETOOLONG;  // changed meanwhile
      to.resize(static_cast<std::size_t>(n));
      // A relative link counts from the folder holding it: "out/a" pointing to "b" leads to
      // "out/b".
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

int CreateTemporaryFile(const TOutputTarget& t, int& fd, std::string& path) {
  fd = -1;
  constexpr std::size_t MostNameBytes = 200;  // the suffix stays within NAME_MAX
  const std::string stem = t.Folder + "/." + t.Name.substr(0, MostNameBytes) + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = TemporaryFileName(stem, static_cast<std::uint64_t>(::getpid()));
    // O_EXCL makes the check and the creation one step, so an existing name is never opened.
    fd = OpenFile(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    path = std::move(name);
    if (t.Kind == TTargetKind::Regular) {
      // Best effort: a file of another owner is replaced by one of this process's.
      if (t.Owner != ::geteuid() || t.Group != ::getegid()) {
        [[maybe_unused]] const int ignored = ::fchown(fd, t.Owner, t.Group);
      }
      // Comes after fchown, which may clear the set-user-ID and set-group-ID bits.
      if (::fchmod(fd, static_cast<mode_t>(t.Mode)) != 0) {
        // Saved first, since closing and unlinking may overwrite errno.
        const int err = errno;
        CloseFile(fd);
        fd = -1;
        RemoveFile(path);
        return err;
      }
    }
    return 0;
  }
  return EEXIST;
}

int RenameOverFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno; }

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

}  // namespace rollcoater
