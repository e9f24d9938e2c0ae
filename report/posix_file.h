#pragma once
// Files through the system calls: a descriptor that is closed on every path
// out, a write that writes everything or says why not, a bounded read.
// Failures are errno values (0 for none), so each caller words its own message.
#include <cstddef>
#include <string>
#include <string_view>

namespace rollcoater {

class TFileDescriptor {
public:
  TFileDescriptor() = default;
  // Takes `fd`; one that is not the descriptor's own (standard output) is never closed.
  explicit TFileDescriptor(int fd, bool owned = true) : fd_(fd), owned_(owned) {}
  // open(2) with O_CLOEXEC added; IsOpen() false and errno set when it failed.
  static TFileDescriptor Open(const std::string& path, int flags, unsigned mode = 0666);
  ~TFileDescriptor();
  TFileDescriptor(TFileDescriptor&& other) noexcept;
  TFileDescriptor& operator=(TFileDescriptor&& other) noexcept;
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  // Writes all of `text`, again after an interrupting signal: 0 or the errno (EIO when nothing was taken).
  int WriteAll(std::string_view text) const;
  // Appends the whole file to `out`: 0, the errno, or EFBIG when it holds more than `limit` bytes.
  int ReadAll(std::string& out, std::size_t limit) const;
  // Closes now (not a descriptor it does not own): 0 or the errno of close(2).
  int Close();

private:
  int fd_ = -1;
  bool owned_ = true;
};

// Besides an errno value, what stops ReadRegularFile at a file that is no
// regular file and no folder (a FIFO, a device).
inline constexpr int NotARegularFile = -1;

// Reads the whole regular file at `path`, of at most `limit` bytes, into
// `out`, never waiting on a FIFO without a writer: 0, an errno value (EISDIR
// for a folder, EFBIG for more than `limit` bytes, also when the file grows
// while it is read) or NotARegularFile.
int ReadRegularFile(const std::string& path, std::size_t limit, std::string& out);

// The primitives of an output file (report/output_file.h), the only system
// calls it makes.

// What the name of an output file leads to, through its symbolic links.
enum class TTargetKind { Missing, Regular, Folder, Other };
struct TOutputTarget {
  std::string Path;      // the name after every link: the file that is replaced or created
  std::string Folder;    // its folder ("." for a bare name), where the temporary file goes
  std::string Name;      // its name in that folder
  TTargetKind Kind = TTargetKind::Missing;
  bool Writable = true;  // an existing file the process may write
  unsigned Mode = 0;     // an existing file's permission bits, its owner and group
  unsigned Owner = 0, Group = 0;
};

// Follows `path` through its links (a link to nothing leads to the missing
// file it names): 0 or the errno (ELOOP, ENAMETOOLONG, EISDIR for a name that
// ends in "/", ENOENT for an empty one).
int FindOutputTarget(const std::string& path, TOutputTarget& target);

// Creates a new file in target.Folder, named after target.Name, that no
// other file had: 0 or the errno. It takes an existing target's permissions
// (and, where allowed, owner); a new one gets those of any new file.
int CreateTemporaryFile(const TOutputTarget& target, TFileDescriptor& file, std::string& path);

// rename(2): `to` is replaced at once, or stays as it was. 0 or the errno.
int ReplaceFile(const std::string& from, const std::string& to);

// unlink(2), whatever came of it.
void RemoveFile(const std::string& path);

}  // namespace rollcoater
