#pragma once
// Files by name and descriptor, alike on every system. Names are UTF-8 (wide
// paths on Windows, so a name in any script works); data passes unchanged (no
// line-end translation); descriptors are not inherited by child processes.
// Failures are errno values, so each caller words its own message.
#include <cstddef>
#include <cstdint>
#include <string>

namespace rollcoater {

// Besides an errno value, what stops OpenRegularFile at a file that is no
// regular file and no folder (a FIFO, a device).
inline constexpr int NotARegularFile = -1;

// open(2) with the given O_* flags (O_RDONLY, O_WRONLY, O_CREAT, O_TRUNC,
// O_APPEND from <fcntl.h>): the descriptor, or -1 with errno set.
int OpenFile(const std::string& path, int flags, unsigned mode);

// One write(2) or read(2): the bytes moved, or -1 with errno set.
std::ptrdiff_t WriteSome(int fd, const char* data, std::size_t size);
std::ptrdiff_t ReadSome(int fd, char* data, std::size_t size);

// Closes `fd`: 0 or the errno (an interrupted close counts as done).
int CloseFile(int fd);

// Opens the regular file at `path` for reading, never waiting on a FIFO
// without a writer: 0 with `fd` and `size` set, an errno value (EISDIR for a
// folder) or NotARegularFile.
int OpenRegularFile(const std::string& path, int& fd, std::uint64_t& size);

// The primitives of an output file (report/output_file.h), the only system
// calls it makes. On Windows the name is taken as it is (a symbolic link is
// not followed), and the permission bits, owner and group stay 0.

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
// other file had, open for writing as `fd`: 0 or the errno. It takes an
// existing target's permissions (and, where allowed, owner); a new one gets
// those of any new file.
int CreateTemporaryFile(const TOutputTarget& target, int& fd, std::string& path);

// rename(2) (MoveFileExW on Windows): `to` is replaced at once, or stays as it was. 0 or the errno.
int RenameOverFile(const std::string& from, const std::string& to);

// unlink(2), whatever came of it; safe in a signal handler on Linux.
void RemoveFile(const std::string& path);

}  // namespace rollcoater
