#pragma once
// Files through the system calls: a descriptor that is closed on every path
// out, a write that writes everything or says why not, a bounded read.
// Failures are errno values (0 for none), so each caller words its own message.
// The system calls themselves are platform/files.h's.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace rollcoater {

class TFileDescriptor {
public:
  TFileDescriptor() = default;
  // Takes `fd`; one that is not the descriptor's own (standard output) is never closed.
  explicit TFileDescriptor(int fd, bool owned = true) : fd_(fd), owned_(owned) {}
  // OpenFile(): open(2) with O_CLOEXEC added; IsOpen() false and errno set when it failed.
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

// Reads the whole regular file at `path`, of at most `limit` bytes, into
// `out`, never waiting on a FIFO without a writer: 0, an errno value (EISDIR
// for a folder, EFBIG for more than `limit` bytes, also when the file grows
// while it is read) or NotARegularFile.
int ReadRegularFile(const std::string& path, std::size_t limit, std::string& out);

// Creates the temporary file of an output file (platform/files.h) as a
// descriptor that closes itself.
int CreateTemporaryFile(const TOutputTarget& target, TFileDescriptor& file, std::string& path);

}  // namespace rollcoater
